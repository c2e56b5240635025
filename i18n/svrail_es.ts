<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CGZipFiles</name>
    <message>
        <source>File is already in Zip List</source>
        <extracomment>An error of the archive class, in a message box after its number.</extracomment>
        <translation>El archivo ya está en la lista del ZIP</translation>
    </message>
    <message>
        <source>File is not in Zip List</source>
        <extracomment>An error of the archive class, in a message box after its number.</extracomment>
        <translation>El archivo no está en la lista del ZIP</translation>
    </message>
</context>
<context>
    <name>CodeModule</name>
    <message>
        <source>Overwrite %1?</source>
        <extracomment>Message box (Yes, No, Cancel) when the unzip library meets a file that is there already; %1 is its name. Rare: the data pack holds each name once.</extracomment>
        <translation>¿Sobrescribir %1?</translation>
    </message>
    <message>
        <source>VBUnZip32 - File Already Exists!</source>
        <extracomment>The title of that box: the unzip library&apos;s own name stays.</extracomment>
        <translation>VBUnZip32 - ¡El archivo ya existe!</translation>
    </message>
    <message>
        <source>Please Enter The Password!</source>
        <extracomment>Input box for the password of an encrypted entry in the data pack (the box sizes itself).</extracomment>
        <translation>¡Introduce la contraseña!</translation>
    </message>
</context>
<context>
    <name>GameFiles</name>
    <message>
        <source>it can&apos;t be opened (%1)</source>
        <extracomment>Why a pak of the game can&apos;t be read, as ZipDirectory&apos;s reasons are (lower case, continuing a sentence); the tool tips and boxes that show it size themselves. %1: the system&apos;s reason, in the system&apos;s language (&quot;Permission denied&quot;).</extracomment>
        <translation>no se puede abrir (%1)</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read</source>
        <extracomment>Why a file or a picture of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (the main window&apos;s tool tips, the 3D view&apos;s note, the paint template&apos;s box; they size themselves). %1: the file and its place (&quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;), or a picture&apos;s file name.</extracomment>
        <translation>%1 no se puede leer</translation>
    </message>
    <message>
        <source>Quake III Arena&apos;s own engine (1.32)</source>
        <extracomment>The engine&apos;s name in GameVerdict&apos;s &quot;Judged by the rules of %1, whose program %2 is in the game folder.&quot;, a line of the tool tips of the marked entry and the preview square and of the box after an application; they size themselves. The other engines are ioquake3 and Quake3e, not translated: word this to stand where they stand in that sentence (after the word for &quot;engine&quot; where the translation has one).</extracomment>
        <translation>original de Quake III Arena (1.32)</translation>
    </message>
    <message>
        <source>the folder pak %1 in %2</source>
        <extracomment>A place of the game&apos;s files inside the verdict&apos;s and the readers&apos; sentences (the tool tips of the marked entry and the preview square, the box after an application, the 3D view&apos;s note; they size themselves): a folder pak, a folder named *.pk3dir that the game reads as a pak. %1: its name (zz-skins.pk3dir); %2: the folder it lies in, with its root in brackets: &quot;Stormvault (the game folder)&quot;. The sentences put a place after their word for &quot;in&quot; (Russian, Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at a sentence&apos;s start its first letter is made a capital.</extracomment>
        <translation>el pak en carpeta %1 en %2</translation>
    </message>
    <message>
        <source>the folder %1</source>
        <extracomment>A place of the game&apos;s files inside the verdict&apos;s and the readers&apos; sentences (the tool tips of the marked entry and the preview square, the box after an application, the 3D view&apos;s note; they size themselves): a folder of loose files. %1: the folder with its root in brackets: &quot;Stormvault (the game folder)&quot;. The sentences put a place after their word for &quot;in&quot; (Russian, Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at a sentence&apos;s start its first letter is made a capital.</extracomment>
        <translation>la carpeta %1</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <extracomment>A pak of the game and where it lies, inside the verdict&apos;s and the readers&apos; sentences (tool tips and boxes that size themselves): &quot;zz-skins.pk3 in Stormvault (the game folder)&quot;; also a file and its place: &quot;railgun1.tga in pak0.pk3 in baseq3 (the game folder)&quot;. %1: the file&apos;s or pak&apos;s name; %2: where it lies.
----------
A file of the game and its place, inside the readers&apos; sentences: &quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;. %1: the file&apos;s name; %2: its place (a pak&apos;s &quot;%1 in %2&quot;, or &quot;the folder %1&quot;).</extracomment>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>the game folder</source>
        <extracomment>The root of the game&apos;s folders in brackets after one of them: &quot;baseq3 (the game folder)&quot;, inside the verdict&apos;s and the readers&apos; sentences (tool tips and boxes that size themselves). A name: no article where your language can do without.</extracomment>
        <translation>carpeta del juego</translation>
    </message>
    <message>
        <source>%1 is not there</source>
        <extracomment>Why a file of the game can&apos;t be read, a reason inside the model&apos;s and the pictures&apos; sentences (lower case, after a colon), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. %1: the file&apos;s name in the game (models/weapons2/railgun/railgun.md3).</extracomment>
        <translation>%1 no existe</translation>
    </message>
    <message>
        <source>%1 is not written yet</source>
        <extracomment>Why the tool&apos;s package as it would be written can&apos;t be read: a reason inside other sentences (tool tips and boxes that size themselves). %1: the file and its place.</extracomment>
        <translation>%1 aún no se ha escrito</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: it is larger than SV Rail Vevevoz reads</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place. SV Rail Vevevoz is the program&apos;s name.</extracomment>
        <translation>%1 no se puede leer: es más grande de lo que SV Rail Vevevoz puede leer</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: the pak can&apos;t be opened</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place (&quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;).</extracomment>
        <translation>%1 no se puede leer: el pak no se abre</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: %2</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place; %2: why, a reason of the pak&apos;s in lower case (&quot;its bytes are damaged&quot;).</extracomment>
        <translation>%1 no se puede leer: %2</translation>
    </message>
</context>
<context>
    <name>GameFolder</name>
    <message>
        <source>Wine is running on the prefix %1, and when it ends it writes its own copy of the registry over any change made now. Close the game, or run wineserver -k, first.</source>
        <extracomment>Message box (exclamation icon, OK) before the game folder is recorded, and the apply button&apos;s notice; svreg&apos;s error line. The box sizes itself. %1: the Wine prefix&apos;s folder. &apos;wineserver -k&apos; is a command: keep it.</extracomment>
        <translation>Wine se está ejecutando en el prefijo %1 y, al terminar, escribirá su propia copia del registro encima de cualquier cambio hecho ahora. Cierra antes el juego, o ejecuta wineserver -k.</translation>
    </message>
    <message>
        <source>The game folder %1 could not be recorded in %2.</source>
        <extracomment>Message box (exclamation icon, OK) after the player chose a game folder; svreg&apos;s error line. The box sizes itself. %1: the folder as recorded (a Z: path); %2: the registry file&apos;s path (…/system.reg).</extracomment>
        <translation>No se pudo registrar la carpeta del juego %1 en %2.</translation>
    </message>
</context>
<context>
    <name>GameFolderQuestion</name>
    <message>
        <source>Quake III Arena was not found: the registry names no game folder with a Stormvault folder in it (the value INSTALLPATH under HKEY_LOCAL_MACHINE\SOFTWARE\Id\Quake III Arena), and none of the usual installations holds one. Record the game folder with svreg, the command beside this tool; for a game whose Stormvault folder is in ~/.q3a:

&quot;%1/svreg&quot; add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /t REG_SZ /d &quot;%2&quot; /f

then apply the skin again.</source>
        <extracomment>Message box (information icon, OK) after the apply button when the game is nowhere to be found; the box sizes itself. %1: the program&apos;s folder; %2: the example game folder as a Z: path. The command line between the blank lines is typed by the player: keep it exactly, in ASCII quotes. INSTALLPATH and the key are registry names.</extracomment>
        <translation>No se encontró Quake III Arena: el registro no indica ninguna carpeta del juego con una carpeta Stormvault dentro (el valor INSTALLPATH en HKEY_LOCAL_MACHINE\SOFTWARE\Id\Quake III Arena), y ninguna de las instalaciones habituales tiene una. Registra la carpeta del juego con svreg, el comando que está junto a esta herramienta; para un juego cuya carpeta Stormvault esté en ~/.q3a:

&quot;%1/svreg&quot; add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /t REG_SZ /d &quot;%2&quot; /f

y luego vuelve a aplicar la skin.</translation>
    </message>
    <message>
        <source>Quake III Arena was found in

%1

Put the skin in its Stormvault folder, and use this game folder from now on?</source>
        <extracomment>Message box (question icon, Yes and No) when one game folder was found; the box sizes itself. %1: the game folder&apos;s path, alone between blank lines. Yes puts the skin there and records the folder.</extracomment>
        <translation>Se encontró Quake III Arena en

%1

¿Poner la skin en su carpeta Stormvault y usar esta carpeta del juego a partir de ahora?</translation>
    </message>
    <message>
        <source>Quake III Arena was found in several folders. Choose the one whose Stormvault folder gets the skin; it is used from now on.</source>
        <extracomment>Input box with a list of the folders found (OK, Cancel); the box sizes itself. Above a list of game folders to pick from. The box does not wrap this line: a translation much longer than the English makes the box wider.</extracomment>
        <translation>Se encontró Quake III Arena en varias carpetas. Elige aquella cuya carpeta Stormvault recibirá la skin; se usará a partir de ahora.</translation>
    </message>
</context>
<context>
    <name>GameImage</name>
    <message>
        <source>%1 is too large to hold in memory</source>
        <extracomment>Why the game&apos;s TGA or PCX picture can&apos;t be shown: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none.</extracomment>
        <translation>%1 es demasiado grande para caber en memoria</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <extracomment>A picture&apos;s size, width by height in pixels, inside the pictures&apos; refusals (&quot;512 x 512&quot;; their %2); the English writes a small x between blanks.</extracomment>
        <translation>%1 x %2</translation>
    </message>
    <message>
        <source>%1 is a picture of %2 pixels, more than the %3 MiB left for the pictures the game&apos;s railgun wears</source>
        <extracomment>Why a picture the game&apos;s railgun wears is not shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its size (&quot;8192 x 8192&quot;); %3: the mebibytes left for the load&apos;s pictures.</extracomment>
        <translation>%1 es una imagen de %2 píxeles, más que los %3 MiB que quedan para las imágenes que lleva el railgun del juego</translation>
    </message>
    <message>
        <source>%1 is cut short: a TGA header has %2 bytes, the file %3</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: 18, the header&apos;s bytes; %3: the file&apos;s size in bytes.</extracomment>
        <translation>%1 está incompleto: una cabecera TGA tiene %2 bytes, el archivo %3</translation>
    </message>
    <message>
        <source>%1 is a TGA of type %2, which the game does not read (it reads types 2, 3 and 10)</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: the TGA image type&apos;s number.</extracomment>
        <translation>%1 es un TGA de tipo %2, que el juego no lee (lee los tipos 2, 3 y 10)</translation>
    </message>
    <message>
        <source>%1 is a TGA with a colour map, which the game does not read</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. Colour map: a palette.</extracomment>
        <translation>%1 es un TGA con mapa de colores, que el juego no lee</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 bits a pixel, which the game does not read (it reads 24 and 32, and 8 for grey)</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its bits a pixel.</extracomment>
        <translation>%1 es un TGA de %2 bits por píxel, que el juego no lee (lee 24 y 32, y 8 para escala de grises)</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 pixels</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size, &quot;0 x 64&quot; (a side of none).</extracomment>
        <translation>%1 es un TGA de %2 píxeles</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 pixels, more than the %3 a side read here</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h); %3: the largest side read, 8192.</extracomment>
        <translation>%1 es un TGA de %2 píxeles, más de los %3 por lado que se leen aquí</translation>
    </message>
    <message>
        <source>%1 is cut short in its header</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none.</extracomment>
        <translation>%1 está incompleto en su cabecera</translation>
    </message>
    <message>
        <source> or more</source>
        <extracomment>The %4 of the TGA refusal &quot;%1 is cut short: its %2 pixels need %3 bytes%4, it has %5&quot;, for a run-length coded TGA, whose packets may take more: put right after the number of bytes; keep the blank at the start (Chinese, Japanese: none needed).</extracomment>
        <translation> o más</translation>
    </message>
    <message>
        <source>%1 is cut short: its %2 pixels need %3 bytes%4, it has %5</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h); %3: the bytes its pixels need; %4: &quot; or more&quot; or nothing; %5: the bytes it has.</extracomment>
        <translation>%1 está incompleto: sus %2 píxeles necesitan %3 bytes%4 y tiene %5</translation>
    </message>
    <message>
        <source>%1 is cut short: its run-length packets end before its %2 pixels</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h). Run-length packets: RLE, the TGA&apos;s compression.</extracomment>
        <translation>%1 está incompleto: sus paquetes RLE terminan antes de sus %2 píxeles</translation>
    </message>
    <message>
        <source>%1 is cut short: a PCX header has %2 bytes, the file %3</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: 128, the header&apos;s bytes; %3: the file&apos;s size in bytes.</extracomment>
        <translation>%1 está incompleto: una cabecera PCX tiene %2 bytes, el archivo %3</translation>
    </message>
    <message>
        <source>%1 is no PCX file the game reads (it reads version 5, run-length coded, one plane of 8 bits)</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 no es un PCX que el juego lea (lee la versión 5, con codificación RLE, un plano de 8 bits)</translation>
    </message>
    <message>
        <source>%1 is a PCX of %2 pixels; the game reads 1 to %3 a side</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its size (w x h); %3: the largest side the game reads, 1023.</extracomment>
        <translation>%1 es un PCX de %2 píxeles; el juego lee de 1 a %3 por lado</translation>
    </message>
    <message>
        <source>%1 has no 256-colour palette at its end</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 no tiene la paleta de 256 colores al final</translation>
    </message>
    <message>
        <source>%1 is cut short: its pixels end before its %2</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its size (&quot;256 x 256&quot;): its pixels stop before the picture is full.</extracomment>
        <translation>%1 está incompleto: sus píxeles se acaban antes de sus %2</translation>
    </message>
    <message>
        <source>%1 is a JPEG of four colour components (CMYK), which the game does not read</source>
        <extracomment>Why the game does not read a JPEG picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 es un JPEG de cuatro componentes de color (CMYK), que el juego no lee</translation>
    </message>
    <message>
        <source>%1 is a JPEG of %2 bits a sample, which the game does not read</source>
        <extracomment>Why the game does not read a JPEG picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its bits a sample (12).</extracomment>
        <translation>%1 es un JPEG de %2 bits por muestra, que el juego no lee</translation>
    </message>
    <message>
        <source>%1 is a picture of %2 pixels, more than the %3 a side read here</source>
        <extracomment>Why a picture the game&apos;s railgun wears is not shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its size (&quot;16384 x 16384&quot;); %3: the largest side read, 8192.</extracomment>
        <translation>%1 es una imagen de %2 píxeles, más de los %3 por lado que se leen aquí</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read as %2: %3</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its kind (JPEG, PNG, BMP); %3: Qt&apos;s reason (in English).</extracomment>
        <translation>%1 no se puede leer como %2: %3</translation>
    </message>
    <message>
        <source>%1 is no picture the game reads: it reads .%2</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: the extensions the game reads, joined by &quot;, .&quot; (tga, .jpg, ...): keep the dot before %2.</extracomment>
        <translation>%1 no es una imagen que el juego lea: lee .%2</translation>
    </message>
</context>
<context>
    <name>GameModel</name>
    <message>
        <source>The game&apos;s paks hold no railgun model (%1).</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the paks, models/weapons2/railgun/railgun.md3.</extracomment>
        <translation>Los paks del juego no tienen ningún modelo de railgun (%1).</translation>
    </message>
    <message>
        <source>The railgun model (%1) can&apos;t be read: %2</source>
        <extracomment>Main window: in the preview&apos;s tool tip and the tip at the pointer when the railgun can&apos;t be shown, in the tool tips of the list&apos;s entries, and in the paint template&apos;s box; they size themselves. %1: the model&apos;s name in the game (models/weapons2/railgun/railgun.md3); %2: why (a reason that begins in lower case).</extracomment>
        <translation>No se puede leer el modelo del railgun (%1): %2</translation>
    </message>
    <message>
        <source>The railgun model (%1) in %2 can&apos;t be shown: %3</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the pak; %2: the pak and its place; %3: what is wrong with the model (a whole sentence in lower case).</extracomment>
        <translation>No se puede mostrar el modelo del railgun (%1) en %2: %3</translation>
    </message>
    <message>
        <source>The railgun model (%1) in %2 has no surfaces to show.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the pak; %2: the pak and its place. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>El modelo del railgun (%1) en %2 no tiene superficies que mostrar.</translation>
    </message>
    <message>
        <source>The game has no picture %1 (it looks for %2).</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the 3D view&apos;s notes and the preview&apos;s tool tips; they size themselves. %1: the picture&apos;s name as a shader names it; %2: the names the game tries, joined by &quot;, &quot;.</extracomment>
        <translation>El juego no tiene la imagen %1 (busca %2).</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault and baseq3 folders hold no .pk3, so the game&apos;s own files are not there.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves.</extracomment>
        <translation>Las carpetas Stormvault y baseq3 del juego no tienen ningún .pk3, así que los archivos del juego no están ahí.</translation>
    </message>
    <message>
        <source>None of the game&apos;s .pk3 files is a ZIP archive the game can read.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves.</extracomment>
        <translation>Ninguno de los archivos .pk3 del juego es un archivo ZIP que el juego pueda leer.</translation>
    </message>
</context>
<context>
    <name>GamePackage</name>
    <message>
        <source>The registry file %1 can&apos;t be written.</source>
        <extracomment>Message box below (%2): why the registry note can&apos;t be written; the box sizes itself. %1: the path of the prefix&apos;s user.reg.</extracomment>
        <translation>No se puede escribir el archivo del registro %1.</translation>
    </message>
</context>
<context>
    <name>GameService</name>
    <message>
        <source>the game&apos;s Stormvault and baseq3 folders hold no .pk3
with the game&apos;s own pictures.</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown (lower case where your language goes on so after a colon). A tool tip broken by hand: keep the line break, each line at most 371 px (Liberation Sans 11 px).</extracomment>
        <translation>las carpetas Stormvault y baseq3 del juego no tienen
ningún .pk3 con las imágenes originales del juego.</translation>
    </message>
    <message>
        <source>no .pk3 in the game&apos;s Stormvault or baseq3 folder holds
the railgun&apos;s texture (%1).</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown. %1: the texture&apos;s name in the game (models/weapons2/railgun/railgun1.jpg). A tool tip broken by hand: keep the line break, each line at most 375 px (Liberation Sans 11 px).</extracomment>
        <translation>ningún .pk3 de la carpeta Stormvault o baseq3 contiene
la textura del railgun (%1).</translation>
    </message>
    <message>
        <source>the railgun&apos;s texture in %1 can&apos;t be read.</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be read; the tool tip sizes itself. %1: the pak (pak0.pk3).</extracomment>
        <translation>no se puede leer la textura del railgun en %1.</translation>
    </message>
</context>
<context>
    <name>GameVerdict</name>
    <message>
        <source>Judged by the rules of %1, whose program %2 is in the game folder.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. This line says which engine&apos;s rules were used. %1: the engine (ioquake3, Quake3e, or &quot;Quake III Arena&apos;s own engine (1.32)&quot;, translated to follow the word for engine); %2: its program&apos;s file name (quake3.exe).</extracomment>
        <translation>Juzgado según las reglas del motor %1, cuyo programa %2 está en la carpeta del juego.</translation>
    </message>
    <message>
        <source>Judged by ioquake3&apos;s rules: the game folder holds no engine&apos;s program SV Rail Vevevoz knows.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. This line says which engine&apos;s rules were used. ioquake3 is the engine&apos;s name; SV Rail Vevevoz the program&apos;s.</extracomment>
        <translation>Juzgado según las reglas de ioquake3: la carpeta del juego no tiene el programa de ningún motor que SV Rail Vevevoz conozca.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <extracomment>The verdict&apos;s tool tips and box: the %1 of &quot;The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), ...&quot; when the script has no name; in brackets, as a name.</extracomment>
        <translation>(sin nombre)</translation>
    </message>
    <message>
        <source>no picture at all</source>
        <extracomment>The verdict&apos;s tool tips and box: the %3 of &quot;The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), ...&quot; when the shader maps no picture; inside its brackets, after &quot;another picture&quot;.</extracomment>
        <translation>ninguna imagen</translation>
    </message>
    <message>
        <source>The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), so the game draws that one, not the skin in PakSkin.pk3.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the shader script&apos;s file and its place (&quot;scripts/railgun.shader in zz.pk3 in Stormvault (the game folder)&quot;); %2: the shader&apos;s name (models/weapons2/railgun/railgun1); %3: the picture it gives, or &quot;no picture at all&quot;.</extracomment>
        <translation>El script de shaders del juego %1 le da otra imagen (%3) al shader %2 del railgun, así que el juego dibuja esa y no la skin de PakSkin.pk3.</translation>
    </message>
    <message>
        <source>The game finds no picture for the railgun&apos;s %1.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the shader&apos;s name (models/weapons2/railgun/railgun1).</extracomment>
        <translation>El juego no encuentra ninguna imagen para el shader %1 del railgun.</translation>
    </message>
    <message>
        <source>%1 holds a railgun texture of its own as a loose file (%2), which the game looks at before PakSkin.pk3, so the game loads that one, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the folder that holds the loose file (&quot;the folder Stormvault (the game folder)&quot;, see &quot;the folder %1&quot;; its first letter made a capital at a sentence&apos;s start); %2: the file&apos;s name in the game (models/weapons2/railgun/railgun1.jpg). A loose file lies in the folder itself, not in a pak.</extracomment>
        <translation>%1 tiene su propia textura del railgun como archivo suelto (%2), que el juego mira antes que PakSkin.pk3, así que el juego carga esa y no tu skin.</translation>
    </message>
    <message>
        <source>%1 holds its own railgun texture (%2) and comes before PakSkin.pk3 in the order the game searches its files, so the game loads that one, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the pak or folder that holds it (&quot;zz-skins.pk3 in Stormvault (the game folder)&quot;, see &quot;%1 in %2&quot;; a folder&apos;s first letter made a capital at a sentence&apos;s start); %2: the texture&apos;s name in the game (models/weapons2/railgun/railgun1.jpg).</extracomment>
        <translation>%1 tiene su propia textura del railgun (%2) y va antes que PakSkin.pk3 en el orden en que el juego busca sus archivos, así que el juego carga esa y no tu skin.</translation>
    </message>
    <message>
        <source>The game looks for %1 before %2, and %3 holds one, so the game loads that picture, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the picture the game finds first (models/weapons2/railgun/railgun1.tga); %2: the skin&apos;s entry (models/weapons2/railgun/railgun1.jpg); %3: the pak or folder that holds %1 (&quot;zz-skins.pk3 in Stormvault (the game folder)&quot;).</extracomment>
        <translation>El juego busca %1 antes que %2, y %3 tiene uno, así que el juego carga esa imagen y no tu skin.</translation>
    </message>
    <message>
        <source>Your skin shows offline and on servers that aren&apos;t pure. A pure server (sv_pure 1, the default of the game&apos;s own server) lets the game load only the paks the server has itself, and it doesn&apos;t have your PakSkin.pk3.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. A paragraph of its own, after the reasons. sv_pure 1 is a setting, kept; &quot;pure&quot; is the game&apos;s word for such servers: keep it as players know it.</extracomment>
        <translation>Tu skin se ve sin conexión y en servidores que no son pure. Un servidor pure (sv_pure 1, lo predeterminado en el servidor del propio juego) solo deja que el juego cargue los paks que él mismo tiene, y no tiene tu PakSkin.pk3.</translation>
    </message>
</context>
<context>
    <name>LoadBudget</name>
    <message>
        <source>The game&apos;s files are too large to show: reading the railgun&apos;s model, shader scripts and pictures would take more than %1 MiB, more than the game itself takes.</source>
        <extracomment>Main window: why the game&apos;s railgun can&apos;t be shown, in the preview&apos;s tool tip and the tip at the pointer, the tool tips of the list&apos;s entries and the paint template&apos;s box; also why a picture is not shown (the 3D view&apos;s note). They size themselves. %1: the mebibytes a load reads at most (384).</extracomment>
        <translation>Los archivos del juego son demasiado grandes para mostrarlos: leer el modelo del railgun, los scripts de shaders y las imágenes ocuparía más de %1 MiB, más de lo que usa el propio juego.</translation>
    </message>
</context>
<context>
    <name>Md3</name>
    <message>
        <source>the file is no MD3 model (it begins with nothing: the file is empty)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves.</extracomment>
        <translation>el archivo no es un modelo MD3 (no empieza por nada: el archivo está vacío)</translation>
    </message>
    <message>
        <source>the file is no MD3 model (it begins with &quot;%1&quot;)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s first four letters (&quot;RIFF&quot;), in quotation marks of your language.</extracomment>
        <translation>el archivo no es un modelo MD3 (empieza por «%1»)</translation>
    </message>
    <message>
        <source>the file is no MD3 model (it begins with the bytes %1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s first bytes in hexadecimal (&quot;00 01 FE FF&quot;).</extracomment>
        <translation>el archivo no es un modelo MD3 (empieza por los bytes %1)</translation>
    </message>
    <message>
        <source>the model has a negative count of frames (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero.</extracomment>
        <translation>el modelo tiene un número negativo de fotogramas (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n frames, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s frames (of its animation), more than the game&apos;s %1 (1024).</extracomment>
        <translation>
            <numerusform>el modelo tiene %n fotograma, más que el máximo del juego, %1</numerusform>
            <numerusform>el modelo tiene %n fotogramas, más que el máximo del juego, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model has a negative count of surfaces (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>el modelo tiene un número negativo de superficies (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n surfaces, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s surfaces (its parts), more than the game&apos;s %1 (32).</extracomment>
        <translation>
            <numerusform>el modelo tiene %n superficie, más que el máximo del juego, %1</numerusform>
            <numerusform>el modelo tiene %n superficies, más que el máximo del juego, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model has a negative count of tags (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero. Tags: the points other models are attached at (tag_weapon).</extracomment>
        <translation>el modelo tiene un número negativo de tags (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n tags, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s tags (the points other models are attached at), more than the game&apos;s %1 (16).</extracomment>
        <translation>
            <numerusform>el modelo tiene %n tag, más que el máximo del juego, %1</numerusform>
            <numerusform>el modelo tiene %n tags, más que el máximo del juego, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>its tags lie before the file&apos;s first byte, at byte %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: a byte&apos;s position, below zero. Tags: the points other models are attached at.</extracomment>
        <translation>sus tags están antes del primer byte del archivo, en el byte %1</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its tags at byte %1 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the tags begin at; %n: the bytes the model has (its header&apos;s end, 108 or more). Tags: the points other models are attached at.</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: sus tags, desde el byte %1, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: sus tags, desde el byte %1, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>its frames lie before the file&apos;s first byte, at byte %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: a byte&apos;s position, below zero. Frames: those of the model&apos;s animation.</extracomment>
        <translation>sus fotogramas están antes del primer byte del archivo, en el byte %1</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its frames at byte %1 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the frames begin at; %n: the bytes the model has (its header&apos;s end, 108 or more).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: sus fotogramas, desde el byte %1, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: sus fotogramas, desde el byte %1, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its header needs %n bytes, the file has %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the bytes an MD3 header has (108); %1: the bytes the file has.</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: su cabecera necesita %n byte, el archivo tiene %1</numerusform>
            <numerusform>el modelo está incompleto: su cabecera necesita %n bytes, el archivo tiene %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model is version %1, not %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s version number; %2: the one the game reads (15).</extracomment>
        <translation>el modelo es de la versión %1, no %2</translation>
    </message>
    <message>
        <source>the model has no frames</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. Frames: those of the model&apos;s animation.</extracomment>
        <translation>el modelo no tiene fotogramas</translation>
    </message>
    <message>
        <source>the model&apos;s header says it ends at byte %1, inside the header itself</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the header says the model ends at, less than the header&apos;s 108.</extracomment>
        <translation>la cabecera del modelo dice que termina en el byte %1, dentro de la propia cabecera</translation>
    </message>
    <message>
        <source>the model is cut short: its header says it ends at byte %1, the file has %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the header says the model ends at; %2: the bytes the file has.</extracomment>
        <translation>el modelo está incompleto: su cabecera dice que termina en el byte %1, el archivo tiene %2</translation>
    </message>
    <message>
        <source>the tag &quot;%1&quot; lies at a place that is no number</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the tag&apos;s name (tag_weapon), in quotation marks of your language; a tag is a point other models are attached at.</extracomment>
        <translation>el tag «%1» está en una posición que no es un número</translation>
    </message>
    <message>
        <source>the tag &quot;%1&quot; has an axis that is no number</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the tag&apos;s name (tag_weapon), in quotation marks of your language; a tag is a point other models are attached at, its axes the way it faces.</extracomment>
        <translation>el tag «%1» tiene un eje que no es un número</translation>
    </message>
    <message>
        <source>the triangles of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>los triángulos de la superficie %1 «%2» están antes del primer byte del archivo, en el byte %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the triangles of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: los triángulos de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: los triángulos de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>the shaders of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>los shaders de la superficie %1 «%2» están antes del primer byte del archivo, en el byte %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the shaders of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: los shaders de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: los shaders de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>the texture coordinates of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>las coordenadas de textura de la superficie %1 «%2» están antes del primer byte del archivo, en el byte %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the texture coordinates of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: las coordenadas de textura de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: las coordenadas de textura de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>the vertices of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>los vértices de la superficie %1 «%2» están antes del primer byte del archivo, en el byte %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the vertices of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: los vértices de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: los vértices de la superficie %1 «%2», desde el byte %3, terminan más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of vertices (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>la superficie %1 «%2» tiene un número negativo de vértices (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n vertices, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its vertices (corner points), more than the game&apos;s %3 (4096).</extracomment>
        <translation>
            <numerusform>la superficie %1 «%2» tiene %n vértice, más que el máximo del juego, %3</numerusform>
            <numerusform>la superficie %1 «%2» tiene %n vértices, más que el máximo del juego, %3</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of triangles (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>la superficie %1 «%2» tiene un número negativo de triángulos (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n triangles, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its triangles, more than the game&apos;s %3 (8192).</extracomment>
        <translation>
            <numerusform>la superficie %1 «%2» tiene %n triángulo, más que el máximo del juego, %3</numerusform>
            <numerusform>la superficie %1 «%2» tiene %n triángulos, más que el máximo del juego, %3</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of shaders (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>la superficie %1 «%2» tiene un número negativo de shaders (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n shaders, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its shaders, more than the game&apos;s %3 (256).</extracomment>
        <translation>
            <numerusform>la superficie %1 «%2» tiene %n shader, más que el máximo del juego, %3</numerusform>
            <numerusform>la superficie %1 «%2» tiene %n shaders, más que el máximo del juego, %3</numerusform>
        </translation>
    </message>
    <message>
        <source>the header of surface %1 lies before the file&apos;s first byte, at byte %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: a byte&apos;s position, below zero. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>la cabecera de la superficie %1 está antes del primer byte del archivo, en el byte %2</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the header of surface %1 at byte %2 ends past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: the byte its header begins at; %n: the bytes the model has (108 or more). Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>
            <numerusform>el modelo está incompleto: la cabecera de la superficie %1, desde el byte %2, termina más allá del final del modelo (%n byte)</numerusform>
            <numerusform>el modelo está incompleto: la cabecera de la superficie %1, desde el byte %2, termina más allá del final del modelo (%n bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has 1 frame, the model %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the model&apos;s frames (of its animation), which every surface must have; this surface has one.</extracomment>
        <translation>la superficie %1 «%2» tiene 1 fotograma, el modelo %3</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n frames, the model %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: the surface&apos;s frames (of its animation); %3: the model&apos;s, which every surface must have.</extracomment>
        <translation>
            <numerusform>la superficie %1 «%2» tiene %n fotograma, el modelo %3</numerusform>
            <numerusform>la superficie %1 «%2» tiene %n fotogramas, el modelo %3</numerusform>
        </translation>
    </message>
    <message>
        <source>triangle %1 of surface %2 &quot;%3&quot; names vertex %4 of %5</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the triangle&apos;s number, from 1; %2: the surface&apos;s number, from 1; %3: its name (&quot;gun&quot;), in quotation marks of your language; %4: the vertex index the triangle names, from 0; %5: the surface&apos;s vertices (so %4 must be below %5).</extracomment>
        <translation>el triángulo %1 de la superficie %2 «%3» señala el vértice %4 de %5</translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a texture coordinate that is no number (NaN) at vertex %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the vertex&apos;s index, from 0. NaN: the floating-point &quot;not a number&quot;.</extracomment>
        <translation>la superficie %1 «%2» tiene en el vértice %3 una coordenada de textura que no es un número (NaN)</translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a texture coordinate that is infinite at vertex %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the vertex&apos;s index, from 0.</extracomment>
        <translation>la superficie %1 «%2» tiene en el vértice %3 una coordenada de textura infinita</translation>
    </message>
</context>
<context>
    <name>Outline</name>
    <message>
        <source>magenta</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend, &quot;gun (magenta)&quot; (a layer&apos;s name in the painting program). A colour&apos;s name, as a painter names it.</extracomment>
        <translation>magenta</translation>
    </message>
    <message>
        <source>cyan</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend, &quot;glass (cyan)&quot;.</extracomment>
        <translation>cian</translation>
    </message>
    <message>
        <source>orange</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>naranja</translation>
    </message>
    <message>
        <source>green</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>verde</translation>
    </message>
    <message>
        <source>red</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>rojo</translation>
    </message>
    <message>
        <source>blue</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>azul</translation>
    </message>
</context>
<context>
    <name>PaintTemplate</name>
    <message>
        <source>Railgun texture (the game&apos;s own)</source>
        <extracomment>The paint template: the name of its bottom layer, the game&apos;s own railgun texture, as GIMP, Krita or Photoshop list it; a layer&apos;s name has room.</extracomment>
        <translation>Textura del railgun (la original del juego)</translation>
    </message>
    <message>
        <source>Outline of the model, one colour a part</source>
        <extracomment>The paint template: the name of its top layer, the model&apos;s outline, before &quot;: &quot; and its legend of parts and colours (&quot;gun (magenta), glass (cyan)&quot;).</extracomment>
        <translation>Contorno del modelo, un color por pieza</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>The paint template: an entry of the outline layer&apos;s legend; the box sizes itself. %1: the model&apos;s part (its surface name, gun); %2: its colour&apos;s name.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>: </source>
        <extracomment>The paint template: between the outline layer&apos;s name and its legend. A colon and a blank, as your language writes one before a list.</extracomment>
        <translation>: </translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the entries of a list (the outline layer&apos;s legend, the pictures the game scales, the other files of a PakSkin.pk3): your language&apos;s list separator (Chinese, Japanese: 、).</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 could not be saved: a file of that name is there already, and is kept</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1, when the flat .png&apos;s name is taken; the box sizes itself. %1: the file&apos;s path. No full stop, as the English has none.</extracomment>
        <translation>No se pudo guardar %1: ya hay un archivo con ese nombre, y se conserva</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>%1 is %2 by %3 pixels, too large for the game; %4 pixels a side at most.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2 by %3: width and height; %4: the largest side, 16384.</extracomment>
        <translation>%1 mide %2 por %3 píxeles, demasiado para el juego; como máximo %4 píxeles por lado.</translation>
    </message>
    <message>
        <source>%1 could not be converted to a baseline JPEG: %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: why (the JPEG library&apos;s words, English, or SkinJpeg&apos;s).</extracomment>
        <translation>No se pudo convertir %1 a JPEG baseline: %2.</translation>
    </message>
    <message>
        <source>%1 is no picture SV Rail Vevevoz can read (%2).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: Qt&apos;s picture reader&apos;s reason (in the language of Qt&apos;s own translations).</extracomment>
        <translation>%1 no es una imagen que SV Rail Vevevoz pueda leer (%2).</translation>
    </message>
    <message>
        <source>%1 could not be encoded as a JPEG (%2).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: Qt&apos;s picture writer&apos;s reason.</extracomment>
        <translation>No se pudo codificar %1 como JPEG (%2).</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the system&apos;s reason (in the system&apos;s language).</extracomment>
        <translation>No se puede leer %1: %2.</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 no es un archivo.</translation>
    </message>
    <message>
        <source>%1 is larger than a skin can be.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. More than 256 MiB.</extracomment>
        <translation>%1 es más grande de lo que puede ser una skin.</translation>
    </message>
    <message>
        <source>%1 was not added: the skins folder %2 can&apos;t be used (%3).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path; %3: the system&apos;s reason.</extracomment>
        <translation>%1 no se añadió: no se puede usar la carpeta de skins %2 (%3).</translation>
    </message>
    <message>
        <source>%1 was not added: you may not write to the skins folder %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path.</extracomment>
        <translation>%1 no se añadió: no tienes permiso para escribir en la carpeta de skins %2.</translation>
    </message>
    <message>
        <source>%1 could not be added to %2: %3.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path; %3: the system&apos;s reason.</extracomment>
        <translation>No se pudo añadir %1 a %2: %3.</translation>
    </message>
</context>
<context>
    <name>PsdFile</name>
    <message>
        <source>layer %1 (“%2”)</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: the layer&apos;s number; %2: its name. Quote as your language quotes. The piece &quot; has no picture&quot; may follow.</extracomment>
        <translation>capa %1 («%2»)</translation>
    </message>
    <message>
        <source>the document has no layers</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself.</extracomment>
        <translation>el documento no tiene capas</translation>
    </message>
    <message>
        <source>the document has %1 layers, more than a PSD file holds</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: a number over 32767.</extracomment>
        <translation>el documento tiene %1 capas, más de las que admite un archivo PSD</translation>
    </message>
    <message>
        <source> has no picture</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. Joined right after &quot;layer %1 (...)&quot;: keep the blank at the start (CJK: none needed).</extracomment>
        <translation> no tiene imagen</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, the document %4 × %5</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: &quot;layer 2 (...)&quot;; %2 × %3 its size; %4 × %5 the document&apos;s.</extracomment>
        <translation>%1 mide %2 × %3 píxeles; el documento, %4 × %5</translation>
    </message>
    <message>
        <source>the document is %1 × %2 pixels; a PSD file holds at most %3 on a side</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %3: 30000.</extracomment>
        <translation>el documento mide %1 × %2 píxeles; un archivo PSD admite como máximo %3 por lado</translation>
    </message>
    <message>
        <source>the composite is %1 × %2 pixels, the document %3 × %4</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. The composite: the flattened picture stored in the file.</extracomment>
        <translation>la imagen compuesta mide %1 × %2 píxeles; el documento, %3 × %4</translation>
    </message>
    <message>
        <source>the document&apos;s layers hold more than 4 GiB, more than a PSD file holds</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself.</extracomment>
        <translation>las capas del documento ocupan más de 4 GiB, más de lo que admite un archivo PSD</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1; the box sizes itself. %1: the file&apos;s path; %2: why (the system&apos;s reason, or one of the reasons below).</extracomment>
        <translation>No se pudo guardar %1: %2</translation>
    </message>
</context>
<context>
    <name>RailgunView</name>
    <message>
        <source>The 3D view&apos;s shaders do not build on this OpenGL: %1</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the driver&apos;s compiler log (English, up to 300 characters).</extracomment>
        <translation>Los shaders de la vista 3D no compilan en este OpenGL: %1</translation>
    </message>
    <message>
        <source>The 3D view could not be made: %1.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the reason the system gave, in its own words (often English).</extracomment>
        <translation>No se pudo crear la vista 3D: %1.</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL, and this display has none to give (no OpenGL context could be made on Qt&apos;s %1 platform): install the graphics driver, or Mesa (Debian: libgl1-mesa-dri).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: Qt&apos;s platform plugin&apos;s name (xcb, wayland). libgl1-mesa-dri is a Debian package name: keep it.</extracomment>
        <translation>La vista 3D necesita OpenGL y esta pantalla no lo ofrece (no se pudo crear un contexto OpenGL en la plataforma %1 de Qt): instala el controlador gráfico, o Mesa (Debian: libgl1-mesa-dri).</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL, and the OpenGL of this display does not draw (its context could not be made current on Qt&apos;s %1 platform).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: Qt&apos;s platform plugin&apos;s name. &apos;Made current&apos;: OpenGL&apos;s own term for a context ready to draw.</extracomment>
        <translation>La vista 3D necesita OpenGL y el OpenGL de esta pantalla no dibuja (no se pudo activar su contexto en la plataforma %1 de Qt).</translation>
    </message>
    <message>
        <source>an unknown renderer</source>
        <extracomment>Main window: stands for the renderer&apos;s name in &quot;The 3D view needs OpenGL %1 or later, ... (%4).&quot; when the driver gives none: in brackets after a version number, where a renderer&apos;s name (llvmpipe) would stand.</extracomment>
        <translation>renderizador desconocido</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL %1 or later, and this display&apos;s is %2.%3 (%4).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the version needed (2.1, or ES 2.0); %2.%3: the display&apos;s version; %4: the renderer&apos;s name.</extracomment>
        <translation>La vista 3D necesita OpenGL %1 o posterior, y el de esta pantalla es %2.%3 (%4).</translation>
    </message>
    <message>
        <source>The 3D view could not make its OpenGL window on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>La vista 3D no pudo crear su ventana OpenGL en esta pantalla.</translation>
    </message>
    <message>
        <source>The 3D view could not make its OpenGL context on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>La vista 3D no pudo crear su contexto OpenGL en esta pantalla.</translation>
    </message>
    <message>
        <source>The 3D view&apos;s OpenGL context does not draw on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>El contexto OpenGL de la vista 3D no dibuja en esta pantalla.</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>Incorrect Format:

%1</source>
        <extracomment>Message box (OK) for a registry key path of the wrong form; %1 is the path, after a blank line.</extracomment>
        <translation>Formato incorrecto:

%1</translation>
    </message>
    <message>
        <source>Bad Key Name</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Nombre de clave incorrecto</translation>
    </message>
    <message>
        <source>Can&apos;t Read Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>No se puede leer la clave</translation>
    </message>
    <message>
        <source>Access to this key is denied</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Se denegó el acceso a esta clave</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>Invalid Parameter</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Parámetro no válido</translation>
    </message>
    <message>
        <source>There is more data than the buffer has been allocated to hold.</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Hay más datos de los que caben en el búfer asignado.</translation>
    </message>
    <message>
        <source>The Registry Database is corrupt!</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>¡La base de datos del registro está dañada!</translation>
    </message>
    <message>
        <source>Can&apos;t Open Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>No se puede abrir la clave</translation>
    </message>
    <message>
        <source>Can&apos;t Write Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>No se puede escribir la clave</translation>
    </message>
    <message>
        <source>Undefined Error Code:  %1</source>
        <extracomment>A registry call&apos;s failure of a result the module has no text for: svreg&apos;s error line, or a message box; %1 is the number, with a blank before it when it is not negative (keep the two blanks before %1).</extracomment>
        <translation>Código de error no definido:  %1</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>%1 could not be saved: %2</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1; the box sizes itself. %1: the file&apos;s path; %2: why (the system&apos;s reason, or one of the reasons below).</extracomment>
        <translation>No se pudo guardar %1: %2</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;); the box sizes itself. Continues a sentence after a colon: lower case where your language does.</extracomment>
        <translation>no se indicó ningún nombre de archivo</translation>
    </message>
    <message>
        <source>a file of that name is there already, and is kept</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;); the box sizes itself. Continues a sentence after a colon: lower case where your language does.</extracomment>
        <translation>ya hay un archivo con ese nombre, y se conserva</translation>
    </message>
</context>
<context>
    <name>SkinApplication</name>
    <message>
        <source>%1 is empty; save the skin again.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1: archivo vacío; vuelve a guardar la skin.</translation>
    </message>
    <message>
        <source>%1 is not a JPEG picture; save it as a JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 no es una imagen JPEG; guárdala como JPEG.</translation>
    </message>
    <message>
        <source>%1 is cut short; save the skin again.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. &apos;Cut short&apos;: the file ends before the picture does.</extracomment>
        <translation>%1: archivo incompleto; vuelve a guardar la skin.</translation>
    </message>
    <message>
        <source>%1 is damaged; save it again as a JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1: archivo dañado; vuelve a guardarlo como JPEG.</translation>
    </message>
    <message>
        <source>%1 is a %2-bit picture; save it with 8 bits per channel.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. %2: the bits per sample (12, 16).</extracomment>
        <translation>%1 es una imagen de %2 bits; guárdala con 8 bits por canal.</translation>
    </message>
    <message>
        <source>%1 is a lossless JPEG; save it as a baseline JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. Baseline JPEG: the ordinary, non-progressive kind; use your painting programs&apos; word.</extracomment>
        <translation>%1 es un JPEG sin pérdida; guárdalo como JPEG baseline.</translation>
    </message>
    <message>
        <source>%1 is a hierarchical JPEG; save it as a baseline JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 es un JPEG jerárquico; guárdalo como JPEG baseline.</translation>
    </message>
    <message>
        <source>%1 is a CMYK picture; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. Colour models as your painting programs name them (French: CMJN, RVB).</extracomment>
        <translation>%1 es una imagen CMYK; guárdala en RGB.</translation>
    </message>
    <message>
        <source>%1 is a YCCK (CMYK) picture; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 es una imagen YCCK (CMYK); guárdala en RGB.</translation>
    </message>
    <message>
        <source>%1 has colours the game can&apos;t read; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 tiene colores que el juego no puede leer; guarda en RGB.</translation>
    </message>
    <message>
        <source>%1 is %2 by %3 pixels, too large for the game; save it at %4 pixels a side or less.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. %2 by %3: width and height; %4: the largest side, 16384.</extracomment>
        <translation>%1 mide %2 por %3 píxeles, demasiado para el juego; guárdalo con %4 píxeles por lado como máximo.</translation>
    </message>
    <message>
        <source>%1 could not be kept aside as %2 in

%3

%4.

Nothing was changed: %5</source>
        <extracomment>Message box of the apply button (exclamation icon, OK) when a package could not be renamed out of the game&apos;s way; the box sizes itself. %1: PakSkin.pk3; %2: the name it was to get (PakSkin.pk3.old); %3: the folder, alone between blank lines; %4: the system&apos;s reason (in the system&apos;s language); %5: what that means, one of two sentences of SkinApplication&apos;s.</extracomment>
        <translation>No se pudo apartar %1 como %2 en

%3

%4.

No se cambió nada: %5</translation>
    </message>
    <message>
        <source>your skin was not applied, and the game&apos;s PakSkin.pk3 is as it was.</source>
        <extracomment>Message box above: its last part (%5) when applying a skin; the box sizes itself. Continues a sentence after &quot;Nothing was changed: &quot;: lower case where your language does.</extracomment>
        <translation>tu skin no se aplicó y el PakSkin.pk3 del juego sigue como estaba.</translation>
    </message>
    <message>
        <source>%1 is in the game now. It was converted to a baseline JPEG on the way, so the list can tell it is the one the railgun wears only from a note in the registry, and that note can&apos;t be written now; the list shows no mark on it.

%2</source>
        <extracomment>Message box (information icon, OK) after a converted skin was applied but its registry note could not be written; the box sizes itself. %1: the skin&apos;s file name; %2: why (Wine is running, or the registry file can&apos;t be written). &apos;Mark&apos;: the green tick in the list.</extracomment>
        <translation>%1 ya está en el juego. Se convirtió a JPEG baseline por el camino, así que la lista solo puede saber que es la que lleva el railgun por una nota en el registro, y esa nota no se puede escribir ahora; la lista no la marca.

%2</translation>
    </message>
    <message>
        <source>%1 is a progressive or arithmetic-coded JPEG, which the original Quake III can&apos;t load.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry (after &quot;No picture: &quot;) when the game&apos;s own texture is a JPEG the original engine refuses; the box sizes itself. %1: &quot;The railgun&apos;s texture in pak0.pk3&quot;. The original Quake III (not ioquake3) loads baseline JPEGs only.</extracomment>
        <translation>%1 es un JPEG progresivo o con codificación aritmética, que el Quake III original no puede cargar.</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault folder holds a PakSkin.pk3 that is no ZIP archive (cut short or damaged), so the game can&apos;t load it:</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s: the question&apos;s first part; the box sizes itself. Ends with a colon: the file&apos;s path follows after a blank line.</extracomment>
        <translation>La carpeta Stormvault del juego tiene un PakSkin.pk3 que no es un archivo ZIP (incompleto o dañado), así que el juego no puede cargarlo:</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault folder holds a PakSkin.pk3 that SV Rail Vevevoz did not make:</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s: the question&apos;s first part; the box sizes itself. Ends with a colon: the file&apos;s path follows after a blank line.</extracomment>
        <translation>La carpeta Stormvault del juego tiene un PakSkin.pk3 que no creó SV Rail Vevevoz:</translation>
    </message>
    <message>
        <source>%1

%2

Put your skin in its place? That file is kept beside it as %3, which the game does not load.</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s; the box sizes itself. %1: one of the two sentences above; %2: the package&apos;s path; %3: the name it is kept under (PakSkin.pk3.old). Yes replaces it, No changes nothing.</extracomment>
        <translation>%1

%2

¿Poner tu skin en su lugar? Ese archivo se guarda al lado como %3, que el juego no carga.</translation>
    </message>
    <message>
        <source>PakSkin.pk3 in the game&apos;s Stormvault folder is not a file, so it is left as it is:

%1</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is a folder or something else; the box sizes itself. %1: its path, after a blank line.</extracomment>
        <translation>El PakSkin.pk3 de la carpeta Stormvault del juego no es un archivo, así que se deja como está:

%1</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 is no ZIP archive (cut short or damaged) and was not made by SV Rail Vevevoz, so it is left where it is:

%1

The game can&apos;t load it; move it out of the Stormvault folder if you don&apos;t need it.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is no ZIP archive; the box sizes itself. %1: its path, between blank lines.</extracomment>
        <translation>Este PakSkin.pk3 no es un archivo ZIP (incompleto o dañado) y no lo creó SV Rail Vevevoz, así que se queda donde está:

%1

El juego no puede cargarlo; sácalo de la carpeta Stormvault si no lo necesitas.</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 was not made by SV Rail Vevevoz, so it is left where it is:

%1

The game loads it as it does any package. To see the game&apos;s own railgun, move it out of the Stormvault folder.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is someone else&apos;s; the box sizes itself. %1: its path, between blank lines.</extracomment>
        <translation>Este PakSkin.pk3 no lo creó SV Rail Vevevoz, así que se queda donde está:

%1

El juego lo carga como cualquier paquete. Para ver el railgun original, sácalo de la carpeta Stormvault.</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 is read-only, so it is left where it is:

%1

Clear its read-only mark, then apply the game&apos;s own railgun again.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is read-only; the box sizes itself. %1: its path. &apos;The game&apos;s own railgun&apos;: the list&apos;s first entry, named as you named it there.</extracomment>
        <translation>Este PakSkin.pk3 es de solo lectura, así que se queda donde está:

%1

Quítale la marca de solo lectura y vuelve a aplicar el railgun original.</translation>
    </message>
    <message>
        <source>the railgun still wears the skin in PakSkin.pk3.</source>
        <extracomment>Message box above: its last part (%5) when applying the game&apos;s own railgun; the box sizes itself. Continues a sentence after &quot;Nothing was changed: &quot;.</extracomment>
        <translation>el railgun sigue llevando la skin de PakSkin.pk3.</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the entries of a list (the outline layer&apos;s legend, the pictures the game scales, the other files of a PakSkin.pk3): your language&apos;s list separator (Chinese, Japanese: 、).</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>, ...</source>
        <extracomment>The message box below: ends the list of the package&apos;s other files (its %1) when there are more than three, after the third name. Chinese and Japanese end such a list with 等 / など.</extracomment>
        <translation>, ...</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 also held files SV Rail Vevevoz did not put there (%1), so it was kept beside as %2, which the game does not load:

%3</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when the tool&apos;s PakSkin.pk3 held other files too; the box sizes itself. %1: up to three of those files&apos; names, joined by the list separator; %2: the name it is kept under (PakSkin.pk3.old); %3: its new path.</extracomment>
        <translation>Este PakSkin.pk3 también tenía archivos que no puso SV Rail Vevevoz (%1), así que se guardó al lado como %2, que el juego no carga:

%3</translation>
    </message>
    <message>
        <source>PakSkin.pk3 could not be taken out of the game&apos;s folder

%1

%2.

Nothing was changed: the railgun still wears the skin in PakSkin.pk3.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when the tool&apos;s PakSkin.pk3 can&apos;t be deleted; the box sizes itself. %1: the folder, alone between blank lines; %2: the system&apos;s reason (in the system&apos;s language).</extracomment>
        <translation>No se pudo sacar PakSkin.pk3 de la carpeta del juego

%1

%2.

No se cambió nada: el railgun sigue llevando la skin de PakSkin.pk3.</translation>
    </message>
</context>
<context>
    <name>SkinJpeg</name>
    <message>
        <source>the picture is one the game can&apos;t read</source>
        <extracomment>Add pictures&apos; message box: the %2 of &quot;%1 could not be converted to a baseline JPEG: %2.&quot; (the box sizes itself). Continues a sentence after a colon; a full stop follows.</extracomment>
        <translation>el juego no puede leer esta imagen</translation>
    </message>
</context>
<context>
    <name>SkinsFolder</name>
    <message>
        <source>Your skins folder can&apos;t be used:

%1

%2.

The list shows the sample skins beside SV Rail Vevevoz instead. Make that folder one you may write to (or move away what is in its place), then open SV Rail Vevevoz again.</source>
        <extracomment>Message box (exclamation icon, OK) over the main window when the player&apos;s own skins folder can&apos;t be used; the box sizes itself. %1: the folder&apos;s path, alone between blank lines; %2: why, &quot;It is not a folder&quot; or the system&apos;s reason (in the system&apos;s language).</extracomment>
        <translation>No se puede usar tu carpeta de skins:

%1

%2.

En su lugar, la lista muestra las skins de ejemplo que vienen con SV Rail Vevevoz. Haz que puedas escribir en esa carpeta (o quita lo que haya en su lugar) y vuelve a abrir SV Rail Vevevoz.</translation>
    </message>
    <message>
        <source>It is not a folder</source>
        <extracomment>Message box above: its %2 when a file stands where the skins folder should be; the box sizes itself. A full stop follows in the message.</extracomment>
        <translation>No es una carpeta</translation>
    </message>
</context>
<context>
    <name>StagingFolder</name>
    <message>
        <source>Path/File access error: %1 is in the way and was left as it is, since SV Rail Vevevoz did not make it. Move or rename it, then apply the skin again.</source>
        <extracomment>Message box of the apply button: error 75&apos;s report, &quot;75 &quot; and this description, when the staging folder C:models can&apos;t be used; the box sizes itself. %1: the folder&apos;s host path (…/drive_c/models). Begin with the same words as the run time&apos;s error 75, &quot;Path/File access error&quot;.</extracomment>
        <translation>Error de acceso a ruta o archivo: %1 estorba y se dejó como estaba, ya que no lo creó SV Rail Vevevoz. Muévelo o cámbiale el nombre y vuelve a aplicar la skin.</translation>
    </message>
    <message>
        <source>Path/File access error: %1 is in use by another SV Rail Vevevoz that is applying a skin, so it was left as it is. Apply the skin again when that one has finished.</source>
        <extracomment>Message box of the apply button: error 75&apos;s report, &quot;75 &quot; and this description, when the staging folder C:models can&apos;t be used; the box sizes itself. %1: the folder&apos;s host path. Another copy of the tool is running an application at the same moment.</extracomment>
        <translation>Error de acceso a ruta o archivo: %1 lo está usando otro SV Rail Vevevoz que aplica una skin, así que se dejó como estaba. Vuelve a aplicar la skin cuando ese termine.</translation>
    </message>
</context>
<context>
    <name>ZipDirectory</name>
    <message>
        <source>it is no ZIP archive (it has no end record)</source>
        <extracomment>Why a pak of the game, or a file in it, can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips of the preview square and the list&apos;s entries, the 3D view&apos;s note, and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak. End record: the ZIP format&apos;s closing record.</extracomment>
        <translation>no es un archivo ZIP (no tiene registro final)</translation>
    </message>
    <message>
        <source>its directory lies outside the file</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;Its directory&quot;: the ZIP archive&apos;s list of its files.</extracomment>
        <translation>su directorio está fuera del archivo</translation>
    </message>
    <message>
        <source>its directory is cut short</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;Cut short&quot;: the file ends before its directory does.</extracomment>
        <translation>su directorio está incompleto</translation>
    </message>
    <message>
        <source>its bytes are damaged</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the file.</extracomment>
        <translation>sus bytes están dañados</translation>
    </message>
    <message>
        <source>it is larger than SV Rail Vevevoz reads</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. SV Rail Vevevoz is the program&apos;s name.</extracomment>
        <translation>es más grande de lo que SV Rail Vevevoz puede leer</translation>
    </message>
    <message>
        <source>it can&apos;t be read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak.</extracomment>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak&apos;s name, which is a folder or a device here.</extracomment>
        <translation>no es un archivo</translation>
    </message>
    <message>
        <source>it is a split or ZIP64 archive, which the game doesn&apos;t read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. A split archive spans several files; ZIP64 is the ZIP format&apos;s large-file extension.</extracomment>
        <translation>es un archivo dividido o ZIP64, que el juego no lee</translation>
    </message>
    <message>
        <source>it is a ZIP64 archive, which the game doesn&apos;t read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. ZIP64: the ZIP format&apos;s large-file extension.</extracomment>
        <translation>es un archivo ZIP64, que el juego no lee</translation>
    </message>
    <message>
        <source>it is encrypted</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the file.</extracomment>
        <translation>está cifrado</translation>
    </message>
    <message>
        <source>it is compressed with method %1, which the game doesn&apos;t read</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. %1: the ZIP compression method&apos;s number (14, 93); the game reads stored and deflated files only.</extracomment>
        <translation>está comprimido con el método %1, que el juego no lee</translation>
    </message>
</context>
<context>
    <name>frmHowToMakeYourOwnSkin</name>
    <message>
        <source>the game folder is not known yet; it is once you have applied a skin.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. Continues a sentence after a colon: begin in lower case where your language does.</extracomment>
        <translation>aún no se conoce la carpeta del juego; se conocerá en cuanto apliques una skin.</translation>
    </message>
    <message>
        <source>this game&apos;s railgun wears no %1 texture, so a skin package changes nothing on it.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. %1: the texture&apos;s name, models/weapons2/railgun/railgun1. Continues a sentence: lower case where your language does.</extracomment>
        <translation>el railgun de este juego no lleva la textura %1, así que un paquete de skin no le cambia nada.</translation>
    </message>
    <message>
        <source>the game&apos;s paks hold no picture for the railgun&apos;s %1 texture.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. %1: the texture&apos;s name. &apos;Paks&apos;: the game&apos;s .pk3 files.</extracomment>
        <translation>los paks del juego no tienen ninguna imagen para la textura %1 del railgun.</translation>
    </message>
    <message>
        <source>The paint template is saved:

%1
%2

Its layers, bottom first:
%3

Paint your skin on a layer of your own between them, hide the outline, and save the picture as a baseline JPEG; &quot;Add pictures&quot; puts it in your skins folder.</source>
        <extracomment>Message box (information icon, OK) after the paint template is saved; the box sizes itself. %1: the .psd&apos;s path; %2: the flat .png&apos;s path; %3: the layers&apos; names, one a line. &quot;Add pictures&quot; names the guide&apos;s button: use its translated label, quoted as your language quotes.</extracomment>
        <translation>La plantilla para pintar está guardada:

%1
%2

Sus capas, de abajo arriba:
%3

Pinta tu skin en una capa propia entre las dos, oculta el contorno y guarda la imagen como JPEG baseline; «Añadir imágenes» la pone en tu carpeta de skins.</translation>
    </message>
    <message>
        <source>

It has no outline of the model, and its texture is the one SV Rail Vevevoz has (%1 x %2): %3</source>
        <extracomment>Message box after the paint template is saved: added to its text when the game&apos;s model could not be used; the box sizes itself. Joined to the end of the message above: keep the blank line at the start. %1 x %2: the texture&apos;s size in pixels; %3: why, one of the guide&apos;s &apos;no outline&apos; reasons (lower case) or a sentence of GameModel&apos;s.</extracomment>
        <translation>

No tiene el contorno del modelo, y su textura es la que trae SV Rail Vevevoz (%1 x %2): %3</translation>
    </message>
    <message>
        <source>%1 (%2 x %3)</source>
        <extracomment>Guide window, Add pictures&apos; message box: one picture the game scales, in the list after &quot;...when it loads it: %1.&quot;; the box sizes itself. %1: the skin&apos;s file name; %2 x %3: its size in pixels.</extracomment>
        <translation>%1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Added to your skins folder %1:

%2

The skin list shows them when you close this guide.</source>
        <extracomment>Message box (information icon, OK) after pictures were added; the box sizes itself. %1: the skins folder&apos;s path; %2: the new skins&apos; file names, one a line. &apos;Them&apos;: the pictures.</extracomment>
        <translation>Añadidas a tu carpeta de skins %1:

%2

La lista de skins las mostrará cuando cierres esta guía.</translation>
    </message>
    <message>
        <source>

The game scales a picture whose sides are not powers of two (256, 512, 1024, ...) when it loads it: %1.</source>
        <extracomment>Add pictures&apos; message box: added to its text when some pictures&apos; sides are no powers of two; the box sizes itself. Joined to the end of the message above: keep the blank line at the start. %1: the pictures, &quot;name (w x h)&quot; joined by the list separator.</extracomment>
        <translation>

El juego reescala al cargarla una imagen cuyos lados no son potencias de dos (256, 512, 1024, ...): %1.</translation>
    </message>
    <message>
        <source>, </source>
        <extracomment>Between the entries of a list (the outline layer&apos;s legend, the pictures the game scales, the other files of a PakSkin.pk3): your language&apos;s list separator (Chinese, Japanese: 、).</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>Not added:

%1</source>
        <extracomment>Add pictures&apos; message box: the list of pictures that were refused under its heading; the box sizes itself. %1: the pictures, one a line, each a sentence of why. &apos;Not added&apos;: the pictures. Keep the blank line.</extracomment>
        <translation>No añadidas:

%1</translation>
    </message>
    <message>
        <source>Form2</source>
        <extracomment>Guide window frmHowToMakeYourOwnSkin: window title (borderless and kept off the taskbar: seen only in a window switcher such as Alt+Tab); the box sizes itself. The original tool&apos;s leftover name for its second window, kept as it is.</extracomment>
        <translation>Form2</translation>
    </message>
    <message>
        <source>How to make your own skin file</source>
        <extracomment>Guide window: title Label1 at the top of the scrolling text; one line of at most 353 px at scale 1 (Liberation Sans Bold 19 px). The guide&apos;s title. &apos;Skin file&apos; may be just &apos;skin&apos; where that reads better.</extracomment>
        <translation>Cómo crear tu propia skin</translation>
    </message>
    <message>
        <source>1. First you need, the original railgun skin.</source>
        <extracomment>Guide window: point 1, label Label2 (left of the picture of the railgun&apos;s texture); wraps inside its own box of 201 x 21 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. One line only: the picture of the texture stands right of it.</extracomment>
        <translation>1. Primero: la skin original del railgun.</translation>
    </message>
    <message>
        <source>2. You need a good painting progam that can uses layers (Photoshop, Paint Shop Pro, ...)</source>
        <extracomment>Guide window: point 2, label Label4; wraps inside its own box of 225 x 29 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. Keep the programs&apos; names.</extracomment>
        <translation>2. Necesitas un buen programa de dibujo que use capas (Photoshop, Paint Shop Pro, ...)</translation>
    </message>
    <message>
        <source>3. On your right you see the original skin of the railgun, as you can see all parts are mixed up ;-) That&apos;s because the railgun is in fact a wireframe with the skin. Before you can start, you have to know where each part belongs.</source>
        <extracomment>Guide window: point 3, label Label5 (left of the picture of the railgun&apos;s texture); wraps inside its own box of 225 x 69 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. The picture right of the text is the game&apos;s railgun texture, its parts laid out flat. Keep the smiley.</extracomment>
        <translation>3. A la derecha ves la skin original del railgun: todas las piezas están mezcladas ;-) Es que el railgun es en realidad un modelo de alambre con la skin encima. Antes de empezar, debes saber dónde va cada pieza.</translation>
    </message>
    <message>
        <source>4. Ofcourse you need a good idea ;-)</source>
        <extracomment>Guide window: point 4, label Label6; wraps inside its own box of 353 x 17 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players.</extracomment>
        <translation>4. Claro, necesitas una buena idea ;-)</translation>
    </message>
    <message>
        <source>5. A little bit of knolegde of these programs is always usefull, but not necesairy</source>
        <extracomment>Guide window: point 5, label Label7; wraps inside its own box of 353 x 33 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. &apos;These programs&apos;: the painting programs of point 2.</extracomment>
        <translation>5. Saber un poco de estos programas siempre viene bien, pero no es imprescindible</translation>
    </message>
    <message>
        <source>6. When you have finished your skin, you have to save it as an jpg-file in the SV Skin folder. But here commes the tricky part, don&apos;t save it as an progressive jpg but as a baseline jpg. (because Quake 3 can not handle progressive jpg&apos;s, and will shut down with an console error.)</source>
        <extracomment>Guide window: point 6, label Label8; wraps inside its own box of 353 x 57 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. &apos;SV Skin folder&apos;: the skins folder (the tool&apos;s list). &apos;Baseline&apos; and &apos;progressive&apos; are the JPEG kinds as painting programs name them in their save dialogs: use the words of your language&apos;s GIMP/Photoshop, or keep the English ones.</extracomment>
        <translation>6. Cuando termines tu skin, guárdala como archivo jpg en la carpeta SV Skin. Pero aquí viene lo delicado: no la guardes como jpg progresivo sino como jpg baseline (Quake 3 no puede con los jpg progresivos y se cierra con un error de consola.)</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Guide window: label Label3, right of the close button CmdClose (hands back to the main window); one line of at most 57 px at scale 1 (Liberation Sans Bold 11 px). Closes the guide and brings the main window back.</extracomment>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Save a paint template of the game&apos;s railgun: its own texture and the model&apos;s
outline laid flat, as layers of a Photoshop file (GIMP, Krita, Paint Shop Pro
and Photoshop open it), with a flat PNG beside it.</source>
        <extracomment>Guide window: tool tip of the button CmdTemplate; a tool tip, broken by hand: each line at most 421 px (Liberation Sans 11 px). Three lines broken by hand. &apos;Laid flat&apos;: the 3D model&apos;s triangles unfolded onto the texture (its UV layout). &apos;A flat PNG&apos;: one picture of both layers merged.</extracomment>
        <translation>Guardar una plantilla para pintar el railgun del juego: su textura original y
el contorno del modelo desplegado, como capas de un archivo de Photoshop (lo
abren GIMP, Krita, Paint Shop Pro y Photoshop), con un PNG plano al lado.</translation>
    </message>
    <message>
        <source>Paint template</source>
        <extracomment>Guide window: label LblTemplate, right of the button CmdTemplate; one line of at most 120 px at scale 1 (Liberation Sans Bold 11 px). Saves a template to paint a skin on: the game&apos;s railgun texture and the model&apos;s outline as layers of a .psd file. Use the skinners&apos; word in your language (template, modèle, Vorlage...).</extracomment>
        <translation>Plantilla para pintar</translation>
    </message>
    <message>
        <source>Add pictures (JPEG, PNG, BMP, TGA, WebP, ...) to your skins folder as skins the game
can read. The list shows them once this guide is closed.</source>
        <extracomment>Guide window: tool tip of the button CmdAddPictures; a tool tip, broken by hand: each line at most 484 px (Liberation Sans 11 px). Two lines broken by hand. &apos;The list&apos;: the main window&apos;s skin list.</extracomment>
        <translation>Añadir imágenes (JPEG, PNG, BMP, TGA, WebP, ...) a tu carpeta de skins como skins
que el juego puede leer. La lista las muestra al cerrar esta guía.</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <extracomment>Guide window: label LblAddPictures, right of the button CmdAddPictures; one line of at most 120 px at scale 1 (Liberation Sans Bold 11 px). Copies pictures the player picks into the skins folder as JPEGs the game reads. The same words are quoted in the paint template&apos;s message box.</extracomment>
        <translation>Añadir imágenes</translation>
    </message>
    <message>
        <source>Save a paint template</source>
        <extracomment>Guide window: title of the save dialog of the Paint template button; the box sizes itself. The same name for the template as the button&apos;s label.</extracomment>
        <translation>Guardar plantilla para pintar</translation>
    </message>
    <message>
        <source>Railgun paint template.psd</source>
        <extracomment>Guide window: the file name the save dialog offers; the flat copy beside it takes the same name with .png; the box sizes itself. A file name the player keeps: end it in .psd and use none of /  : * ? &quot; &lt; &gt; |.</extracomment>
        <translation>Plantilla del railgun para pintar.psd</translation>
    </message>
    <message>
        <source>Photoshop image, with layers (*.psd)</source>
        <extracomment>Guide window: the save dialog&apos;s file type (the dialog shows the name without its brackets); the box sizes itself. Keep &quot; (*.psd)&quot; at the end exactly, ASCII brackets too: the dialog reads the extension from it.</extracomment>
        <translation>Imagen de Photoshop, con capas (*.psd)</translation>
    </message>
    <message>
        <source>The paint template was not saved: %1</source>
        <extracomment>Message box (exclamation icon, OK) when the paint template can&apos;t be saved; the box sizes itself. %1: why (a sentence of SaveFile&apos;s or PsdFile&apos;s, beginning with the file&apos;s path).</extracomment>
        <translation>No se guardó la plantilla para pintar: %1</translation>
    </message>
    <message>
        <source>Add pictures as skins</source>
        <extracomment>Guide window: title of the open dialog of the Add pictures button; the box sizes itself.</extracomment>
        <translation>Añadir imágenes como skins</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <extracomment>Guide window: the open dialog&apos;s first file type (the dialog shows the name without its brackets); the box sizes itself. %1: the patterns (*.bmp *.jpg ...). Keep &quot; (%1)&quot; at the end, in ASCII brackets.</extracomment>
        <translation>Imágenes (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>Guide window: the open dialog&apos;s second file type; the box sizes itself. Keep &quot; (*)&quot; at the end, in ASCII brackets.</extracomment>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>The game&apos;s own railgun texture</source>
        <extracomment>The name, for assistive technology, of the picture beside the guide&apos;s text (a screen reader says it with &quot;image&quot;); not drawn.</extracomment>
        <translation>La textura original del railgun</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <extracomment>The upper arrow&apos;s name for assistive technology (a screen reader says it with &quot;button&quot;); not drawn. Its Press action brings the text a page back towards its beginning.</extracomment>
        <translation>Desplazar hacia arriba</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <extracomment>The lower arrow&apos;s name for assistive technology (a screen reader says it with &quot;button&quot;); not drawn. Its Press action brings the text a page on towards its end.</extracomment>
        <translation>Desplazar hacia abajo</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Checking for missing files ...</source>
        <extracomment>Start-up check window frmMain: label LblvFileExists; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line of the installation check. Keep the &apos; ...&apos; ending as the other two lines have it.</extracomment>
        <translation>Buscando archivos que faltan ...</translation>
    </message>
    <message>
        <source>Checking files ...</source>
        <extracomment>Start-up check window frmMain: label LblFileSize; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line: the companion files&apos; sizes are being compared.</extracomment>
        <translation>Comprobando archivos ...</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <extracomment>Start-up check window frmMain: label Label1; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line: the main window is being loaded.</extracomment>
        <translation>Cargando ...</translation>
    </message>
    <message>
        <source>There are some files missing, please reinstall SV Rail Vevevoz</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when SVdata.dat, SVSkin1.dll or SVSkin2.dll is not beside the program; the program ends after it; the box sizes itself. The English has no full stop; end as your language&apos;s boxes usually do. SV Rail Vevevoz is the program&apos;s name: never translated.</extracomment>
        <translation>Faltan algunos archivos, reinstala SV Rail Vevevoz</translation>
    </message>
    <message>
        <source>Some files are corrupt, please reinstall SV Rail Vevevoz</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when a companion file has the wrong size; the program ends after it; the box sizes itself. &quot;Corrupt&quot;: a companion file of the wrong size (damaged or from another version).</extracomment>
        <translation>Algunos archivos están dañados, reinstala SV Rail Vevevoz</translation>
    </message>
</context>
<context>
    <name>frmSVVevevoz</name>
    <message>
        <source>Storm Vault Rail Vevevoz</source>
        <extracomment>The title of the boxes that ask for a reinstall (the start-up check&apos;s, the main window&apos;s load step&apos;s): a name (the mod Stormvault and the tool), kept as it is.</extracomment>
        <translation>Storm Vault Rail Vevevoz</translation>
    </message>
    <message>
        <source>Game&apos;s own railgun</source>
        <extracomment>The skin list&apos;s first entry, the railgun as the game ships it; one line in the list, at most 181 px at scale 1 (Liberation Sans 11 px; the tick&apos;s room and the margins take the rest of the list&apos;s 209 px).</extracomment>
        <translation>Railgun original</translation>
    </message>
    <message>
        <source>A skin doesn&apos;t show on this game&apos;s railgun.</source>
        <extracomment>A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 8 lines) when the game&apos;s railgun wears no skin texture (OpenArena&apos;s, a mod&apos;s).</extracomment>
        <translation>Una skin no se ve en el railgun de este juego.</translation>
    </message>
    <message>
        <source>Reading the game&apos;s files ...</source>
        <extracomment>The preview square&apos;s tool tip while the game&apos;s files are read after a click (a tool tip sizes itself).</extracomment>
        <translation>Leyendo los archivos del juego ...</translation>
    </message>
    <message>
        <source>SV Vevevoz BETA</source>
        <extracomment>The main window&apos;s title: a borderless window, so it is seen in the taskbar and window switchers only. The original tool&apos;s own title: a name, kept as it is.</extracomment>
        <translation>SV Vevevoz BETA</translation>
    </message>
    <message>
        <source>Apply the skin</source>
        <extracomment>Main window: label Label1, left of the apply button CmdApply; one line of at most 105 px at scale 1 (Liberation Sans Bold 11 px). Caption of the button that writes the chosen skin into the game (PakSkin.pk3). An order to the tool, as short as a button&apos;s caption.</extracomment>
        <translation>Aplicar la skin</translation>
    </message>
    <message>
        <source>How to make your own skin</source>
        <extracomment>Main window: label Label2, left of the help button CmdHelp, which opens the guide; one line of at most 157 px at scale 1 (Liberation Sans Bold 11 px). Opens the guide window on painting a skin of one&apos;s own.</extracomment>
        <translation>Cómo hacer tu propia skin</translation>
    </message>
    <message>
        <source>Quit SV Rail Vevevoz</source>
        <extracomment>Main window: label Label3, left of the close button CmdClose; one line of at most 119 px at scale 1 (Liberation Sans Bold 11 px). Ends the program. The program&apos;s name may give way to &apos;the program&apos; where it would not fit (it does not in most languages).</extracomment>
        <translation>Salir del programa</translation>
    </message>
    <message>
        <source>Skins folder: %1
Put skins of your own there; the list reads it when this window opens.</source>
        <extracomment>Main window: tool tip of the skin list FileList (below its entries); the box sizes itself. %1: the skins folder&apos;s path. Keep the path alone on the first line.</extracomment>
        <translation>Carpeta de skins: %1
Pon ahí tus propias skins; la lista la lee al abrirse esta ventana.</translation>
    </message>
    <message>
        <source>The map &apos;Skins&apos; was not found, please reinstall SV Rail Vevevoz.</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when the Skins folder can&apos;t be listed; the box sizes itself. &apos;Map&apos; is the original&apos;s Dutch-English for &apos;folder&apos;: say folder. Skins is the folder&apos;s name: keep it, quoted as your language quotes.</extracomment>
        <translation>No se encontró la carpeta «Skins», reinstala SV Rail Vevevoz.</translation>
    </message>
    <message>
        <source>The skin is in PakSkin.pk3 now, but the game won&apos;t show it on your railgun:

%1

SV Rail Vevevoz changes nothing of that; keeping the other file out of the game is your choice.

%2</source>
        <extracomment>Message box (exclamation icon, OK) after an application when something of the game&apos;s stands in the skin&apos;s way; the box sizes itself. %1: what (the game&apos;s shader script or another pak, a sentence or two); %2: what pure servers do (a paragraph). Keep the blank lines.</extracomment>
        <translation>La skin ya está en PakSkin.pk3, pero el juego no la mostrará en tu railgun:

%1

SV Rail Vevevoz no cambia nada de eso; sacar o no el otro archivo del juego es decisión tuya.

%2</translation>
    </message>
    <message>
        <source>Your railgun wears the game&apos;s own skin now.</source>
        <extracomment>The tool tip of the list&apos;s entry with the green tick, the game&apos;s own railgun: its first line (a tool tip sizes itself; keep it about as long as the English).</extracomment>
        <translation>Tu railgun lleva ahora la skin original del juego.</translation>
    </message>
    <message>
        <source>Your railgun wears this skin now.</source>
        <extracomment>The tool tip of the skin with the green tick: its first line (about as long as the English).</extracomment>
        <translation>Tu railgun lleva esta skin ahora.</translation>
    </message>
    <message>
        <source>PakSkin.pk3 holds this skin, but the game doesn&apos;t show it:</source>
        <extracomment>The tool tip of the skin with the green tick when something stands in its way: its first line; the lines after it say what (the game&apos;s shader script or another pak). About as long as the English.</extracomment>
        <translation>PakSkin.pk3 contiene esta skin, pero el juego no la muestra:</translation>
    </message>
    <message>
        <source>The railgun as the game itself ships it. Apply it to take
your skin off: PakSkin.pk3 leaves the game&apos;s Stormvault folder.</source>
        <extracomment>The tool tip of the list&apos;s first entry, the game&apos;s own railgun; a tool tip broken by hand: each line at most 350 px (Liberation Sans 11 px). Keep the line break; Stormvault and PakSkin.pk3 are names.</extracomment>
        <translation>El railgun tal como lo trae el juego. Aplícalo para quitar
tu skin: PakSkin.pk3 sale de la carpeta Stormvault del juego.</translation>
    </message>
    <message>
        <source>No picture: the game folder is not known yet;
it is once you have applied a skin.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry when the registry names no game folder; a tool tip, broken by hand: each line at most 248 px (Liberation Sans 11 px). Two lines broken by hand. The game folder becomes known (and is recorded) at the first application of a skin.</extracomment>
        <translation>Sin imagen: carpeta del juego aún desconocida;
se conocerá en cuanto apliques una skin.</translation>
    </message>
    <message>
        <source>No picture: %1</source>
        <extracomment>The tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown; a tool tip broken by hand, each line at most 375 px (Liberation Sans 11 px). %1: why, a sentence of the game&apos;s files that begins in lower case and has its own line break.</extracomment>
        <translation>Sin imagen: %1</translation>
    </message>
    <message>
        <source>The railgun&apos;s texture in %1</source>
        <extracomment>The name a refusal of the game&apos;s own texture gives it (&quot;The railgun&apos;s texture in pak0.pk3 is a progressive ... JPEG&quot;), in the same tool tip; %1: the pak&apos;s name.</extracomment>
        <translation>La textura del railgun en %1</translation>
    </message>
    <message>
        <source>No picture: the railgun&apos;s texture in %1 can&apos;t be read.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry when the texture in a pak can&apos;t be read; the box sizes itself. %1: the pak&apos;s file name (pak0.pk3).</extracomment>
        <translation>Sin imagen: no se puede leer la textura del railgun en %1.</translation>
    </message>
    <message>
        <source>The game won&apos;t show this skin on your railgun as it stands:
%1</source>
        <extracomment>The preview square&apos;s tool tip when something of the game&apos;s stands in the selected skin&apos;s way; a tool tip (it sizes itself). %1: what, on lines of its own. The line &quot;Click to see ...&quot; follows.</extracomment>
        <translation>Tal como está, el juego no mostrará esta skin en tu railgun:
%1</translation>
    </message>
    <message>
        <source>This game&apos;s railgun wears no %1 texture (a mod or another game replaced the
model), so a skin package changes nothing on it: it looks as shown.
</source>
        <extracomment>Main window: 3D view&apos;s tool tip, put before the view&apos;s own tip (&quot;The skin on the game&apos;s own railgun. ...&quot;) when the game&apos;s railgun doesn&apos;t wear the skin&apos;s texture; a tool tip, broken by hand: each line at most 437 px (Liberation Sans 11 px). %1: the texture&apos;s name, models/weapons2/railgun/railgun1. Two lines broken by hand and a line break at the end, which joins the next tip: keep all three.</extracomment>
        <translation>El railgun de este juego no lleva la textura %1 (un mod u otro juego cambió
el modelo), así que un paquete de skin no le cambia nada: se ve como aquí.
</translation>
    </message>
    <message>
        <source>The game&apos;s railgun can&apos;t be shown yet: the game folder is not known. It is once you have applied a skin.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square after a click, when the registry names no game folder; the box sizes itself. One line in English; the tip shows where the player clicked.</extracomment>
        <translation>Aún no se puede mostrar el railgun del juego: no se conoce la carpeta del juego. Se conocerá en cuanto apliques una skin.</translation>
    </message>
    <message>
        <source>Choose a skin in the list first, then press this button to apply it.</source>
        <extracomment>Message box (information icon, OK) when the apply button is pressed with nothing chosen; the box sizes itself.</extracomment>
        <translation>Primero elige una skin de la lista y luego pulsa este botón para aplicarla.</translation>
    </message>
    <message>
        <source>Skins</source>
        <extracomment>The skin list&apos;s name for assistive technology (a screen reader says &quot;Skins, list&quot;); not drawn.</extracomment>
        <translation>Skins</translation>
    </message>
    <message>
        <source>Skin preview</source>
        <extracomment>The preview square&apos;s name for assistive technology (a screen reader says it with &quot;image&quot;); not drawn. Its description is its tool tip.</extracomment>
        <translation>Vista previa de la skin</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s railgun</source>
        <extracomment>The 3D view&apos;s name for assistive technology (a screen reader says it with &quot;image&quot;); not drawn. Its description is its tool tip; its Press action shows the picture again.</extracomment>
        <translation>La skin en el railgun del juego</translation>
    </message>
    <message>
        <source>Click to see this skin on the game&apos;s own railgun, read from your game&apos;s files;
right-click to see it in your hands, as the game shows it (keys: Ctrl+T and Ctrl+F).</source>
        <extracomment>The preview square&apos;s tool tip while it shows the picture; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+T and Ctrl+F are the keys themselves: keep them.</extracomment>
        <translation>Haz clic para ver esta skin en el railgun original, leído de los archivos de tu juego;
clic derecho para verlo en tus manos, como en el juego (teclas: Ctrl+T y Ctrl+F).</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s own railgun. Drag to turn it, use the wheel to bring it nearer,
right-click to see it in your hands (Ctrl+F), click to see the picture again.</source>
        <extracomment>The 3D view&apos;s tool tip while the gun turns; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+F is the key itself: keep it.</extracomment>
        <translation>La skin en el railgun original. Arrastra para girarlo, usa la rueda para acercarlo,
clic derecho para verlo en tus manos (Ctrl+F), haz clic para volver a ver la imagen.</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s own railgun in your hands, as the game shows it in first person.
Right-click to see it turning (Ctrl+T), click to see the picture again.</source>
        <extracomment>The 3D view&apos;s tool tip while it shows the gun in first person, as the game does; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+T is the key itself: keep it.</extracomment>
        <translation>La skin en el railgun original en tus manos, como lo muestra el juego en primera persona.
Clic derecho para verlo girar (Ctrl+T), haz clic para volver a ver la imagen.</translation>
    </message>
    <message>
        <source>The game shows this in place of your skin (the tool tip says why).</source>
        <extracomment>A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 4 lines, so the gun keeps its room) when another file of the game hides the skin: the view draws that file&apos;s picture, and its tool tip, which starts with the whole reason, names the file.</extracomment>
        <translation>El juego muestra esto en lugar de tu skin (el mensaje emergente explica por qué).</translation>
    </message>
</context>
<context>
    <name>rt</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Llamada a procedimiento o argumento no válido</translation>
    </message>
    <message>
        <source>Overflow</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Desbordamiento</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>El subíndice está fuera del intervalo</translation>
    </message>
    <message>
        <source>Error in loading DLL</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Error al cargar la DLL</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Nombre o número de archivo incorrecto</translation>
    </message>
    <message>
        <source>File not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>No se encontró el archivo</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Error de E/S en el dispositivo</translation>
    </message>
    <message>
        <source>File already exists</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>El archivo ya existe</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Error de acceso a ruta o archivo</translation>
    </message>
    <message>
        <source>Path not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>No se encontró la ruta de acceso</translation>
    </message>
    <message>
        <source>ActiveX component can&apos;t create object</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>El componente ActiveX no puede crear el objeto</translation>
    </message>
    <message>
        <source>Object doesn&apos;t support this property or method</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>El objeto no admite esta propiedad o método</translation>
    </message>
    <message>
        <source>Specified DLL function not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>No se encontró la función de DLL especificada</translation>
    </message>
    <message>
        <source>This key is already associated with an element of this collection</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Esta clave ya está asociada a un elemento de esta colección</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Imagen no válida</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <extracomment>A run-time error of a number of the program&apos;s own, after the number in a message box.</extracomment>
        <translation>Error definido por la aplicación o por el objeto</translation>
    </message>
    <message>
        <source>Error in loading DLL %1</source>
        <extracomment>After the error&apos;s number in a message box; %1 is the library&apos;s file name (SVSkin1.dll).</extracomment>
        <translation>Error al cargar la DLL %1</translation>
    </message>
    <message>
        <source>Specified DLL function not found: %1 in %2</source>
        <extracomment>After the error&apos;s number in a message box; %1 is the function&apos;s name, %2 the library&apos;s file.</extracomment>
        <translation>No se encontró la función de DLL especificada: %1 en %2</translation>
    </message>
    <message>
        <source>%1 is missing from the program folder %2.</source>
        <extracomment>Why the 3D view can&apos;t be shown: the preview&apos;s tool tip and a tip at the pointer (sizes itself); %1 is the module&apos;s file (svrail-view.so), %2 the program folder.</extracomment>
        <translation>Falta %1 en la carpeta del programa %2.</translation>
    </message>
    <message>
        <source>%1 could not be loaded from %2: %3.</source>
        <extracomment>Why the 3D view can&apos;t be shown (tool tip, sizes itself); %1 the module&apos;s file, %2 the program folder, %3 the system&apos;s reason (English).</extracomment>
        <translation>No se pudo cargar %1 desde %2: %3.</translation>
    </message>
    <message>
        <source>%1 in %2 is not the module the program expects: it has no entry point %3.</source>
        <extracomment>Why the 3D view can&apos;t be shown (tool tip, sizes itself); %1 the module&apos;s file, %2 the program folder, %3 the name of the function it lacks.</extracomment>
        <translation>%1 en %2 no es el módulo que espera el programa: no tiene el punto de entrada %3.</translation>
    </message>
    <message>
        <source>SV Rail Vevevoz</source>
        <extracomment>The program&apos;s name, the title of every message box, input box and file dialog given no title of its own: a name, kept as it is unless your players know it by another spelling.</extracomment>
        <translation>SV Rail Vevevoz</translation>
    </message>
</context>
<context>
    <name>svreg</name>
    <message>
        <source>Usage:
  svreg query KEY [/v NAME | /ve] [/s]
  svreg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]
  svreg delete KEY [/v NAME | /ve | /va] [/f]
  svreg find [/set N]    list the folders of Quake III Arena found; /set N records the Nth
KEY begins with HKLM, HKCU, HKCR, HKU or HKCC (or the long names), e.g.
  svreg add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /d &quot;Z:\home\me\quake3&quot;
</source>
        <extracomment>svreg&apos;s help (svreg /?), printed in a terminal: translate the explanations, keep the command words, switches, KEY, NAME, DATA and N as they are, and the lines within 100 columns.</extracomment>
        <translation>Uso:
  svreg query KEY [/v NAME | /ve] [/s]
  svreg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]
  svreg delete KEY [/v NAME | /ve | /va] [/f]
  svreg find [/set N]    lista las carpetas halladas de Quake III Arena; /set N registra la N-ésima
KEY empieza por HKLM, HKCU, HKCR, HKU o HKCC (o los nombres largos), por ejemplo
  svreg add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /d &quot;Z:\home\me\quake3&quot;
</translation>
    </message>
    <message>
        <source>Invalid key name: &quot;%1&quot; does not begin with HKLM, HKCU, HKCR, HKU or HKCC.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key as given.</extracomment>
        <translation>Nombre de clave no válido: &quot;%1&quot; no empieza por HKLM, HKCU, HKCR, HKU o HKCC.</translation>
    </message>
    <message>
        <source>Invalid syntax: give an operation (query, add or delete); see svreg /?.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep query, add, delete and svreg /? as they are.</extracomment>
        <translation>Sintaxis no válida: indica una operación (query, add o delete); consulta svreg /?.</translation>
    </message>
    <message>
        <source>Invalid syntax: unknown operation &quot;%1&quot;; see svreg /?.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the word given.</extracomment>
        <translation>Sintaxis no válida: operación desconocida &quot;%1&quot;; consulta svreg /?.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 needs a key.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the operation (query, add, delete).</extracomment>
        <translation>Sintaxis no válida: %1 necesita una clave.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 needs a value.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch (/v, /t, /d).</extracomment>
        <translation>Sintaxis no válida: %1 necesita un valor.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 given twice, or with another value switch.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch (/v, /ve, /va, /t, /d).</extracomment>
        <translation>Sintaxis no válida: %1 aparece dos veces, o junto con otra opción de valor.</translation>
    </message>
    <message>
        <source>Invalid syntax: &quot;%1&quot; is not an option of %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch given, %2 the operation.</extracomment>
        <translation>Sintaxis no válida: &quot;%1&quot; no es una opción de %2.</translation>
    </message>
    <message>
        <source>Invalid type &quot;%1&quot;: use REG_SZ, REG_DWORD or REG_BINARY.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the type given.</extracomment>
        <translation>Tipo no válido &quot;%1&quot;: usa REG_SZ, REG_DWORD o REG_BINARY.</translation>
    </message>
    <message>
        <source>Can&apos;t list the sub keys of %1: %2</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key, %2 the registry&apos;s reason.</extracomment>
        <translation>No se pueden listar las subclaves de %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t list the values of %1: %2</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key, %2 the registry&apos;s reason.</extracomment>
        <translation>No se pueden listar los valores de %1: %2</translation>
    </message>
    <message>
        <source>The system was unable to find the specified registry key or value.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, as Windows&apos; reg says it.</extracomment>
        <translation>El sistema no pudo encontrar la clave o el valor del Registro especificados.</translation>
    </message>
    <message>
        <source>(Default)</source>
        <extracomment>svreg query: the name shown for a key&apos;s default value, as Windows&apos; reg shows it.</extracomment>
        <translation>(predeterminado)</translation>
    </message>
    <message>
        <source>Invalid REG_DWORD data &quot;%1&quot;: give a number from 0 to 4294967295, or 0x and hex digits.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the data given.</extracomment>
        <translation>Datos REG_DWORD no válidos &quot;%1&quot;: indica un número de 0 a 4294967295, o 0x y dígitos hexadecimales.</translation>
    </message>
    <message>
        <source>Invalid REG_BINARY data &quot;%1&quot;: give pairs of hex digits.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the data given.</extracomment>
        <translation>Datos REG_BINARY no válidos &quot;%1&quot;: indica pares de dígitos hexadecimales.</translation>
    </message>
    <message>
        <source>Can&apos;t create the key</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>No se puede crear la clave</translation>
    </message>
    <message>
        <source>The value %1 exists; add /f to overwrite it.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the value&apos;s name.</extracomment>
        <translation>El valor %1 ya existe; añade /f para sobrescribirlo.</translation>
    </message>
    <message>
        <source>Can&apos;t write the value</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>No se puede escribir el valor</translation>
    </message>
    <message>
        <source>The value %1 was not stored as given; it reads back as %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the value&apos;s name, %2 its type and data as read back, or &quot;nothing&quot;.</extracomment>
        <translation>El valor %1 no se guardó tal como se indicó; al leerlo de nuevo da %2.</translation>
    </message>
    <message>
        <source>nothing</source>
        <extracomment>What a value reads back as when there is none (%2 of &quot;The value %1 was not stored as given; it reads back as %2.&quot;).</extracomment>
        <translation>nada</translation>
    </message>
    <message>
        <source>Can&apos;t delete %1</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason; %1 is a key or a value&apos;s name.</extracomment>
        <translation>No se puede eliminar %1</translation>
    </message>
    <message>
        <source>A root key can&apos;t be deleted.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;.</extracomment>
        <translation>No se puede eliminar una clave raíz.</translation>
    </message>
    <message>
        <source>Deleting asks for confirmation; add /f to delete.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep /f.</extracomment>
        <translation>Eliminar pide confirmación; añade /f para eliminar.</translation>
    </message>
    <message>
        <source>Can&apos;t delete the value</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>No se puede eliminar el valor</translation>
    </message>
    <message>
        <source>The operation completed successfully.
</source>
        <extracomment>svreg&apos;s last line in a terminal after a change that worked, as Windows&apos; reg prints it.</extracomment>
        <translation>La operación se completó correctamente.
</translation>
    </message>
    <message>
        <source>Invalid syntax: use svreg find, or svreg find /set N with N from 1.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep the command words and N.</extracomment>
        <translation>Sintaxis no válida: usa svreg find, o svreg find /set N con N desde 1.</translation>
    </message>
    <message>
        <source>No folder of Quake III Arena with a Stormvault folder was found; record it with svreg add.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;.</extracomment>
        <translation>No se encontró ninguna carpeta de Quake III Arena con una carpeta Stormvault; regístrala con svreg add.</translation>
    </message>
    <message>
        <source>There is no folder %1: svreg find lists %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the number asked for, %2 how many are listed.</extracomment>
        <translation>No hay carpeta %1: svreg find lista %2.</translation>
    </message>
    <message>
        <source>ERROR: %s
</source>
        <extracomment>svreg&apos;s error line in a terminal: %s is the reason; keep it and the line break.</extracomment>
        <translation>ERROR: %s
</translation>
    </message>
</context>
</TS>
