<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>CGZipFiles</name>
    <message>
        <source>File is already in Zip List</source>
        <extracomment>An error of the archive class, in a message box after its number.</extracomment>
        <translation>Файл уже є в списку ZIP</translation>
    </message>
    <message>
        <source>File is not in Zip List</source>
        <extracomment>An error of the archive class, in a message box after its number.</extracomment>
        <translation>Файлу немає в списку ZIP</translation>
    </message>
</context>
<context>
    <name>CodeModule</name>
    <message>
        <source>Overwrite %1?</source>
        <extracomment>Message box (Yes, No, Cancel) when the unzip library meets a file that is there already; %1 is its name. Rare: the data pack holds each name once.</extracomment>
        <translation>Перезаписати %1?</translation>
    </message>
    <message>
        <source>VBUnZip32 - File Already Exists!</source>
        <extracomment>The title of that box: the unzip library&apos;s own name stays.</extracomment>
        <translation>VBUnZip32 — файл уже існує!</translation>
    </message>
    <message>
        <source>Please Enter The Password!</source>
        <extracomment>Input box for the password of an encrypted entry in the data pack (the box sizes itself).</extracomment>
        <translation>Будь ласка, введіть пароль!</translation>
    </message>
</context>
<context>
    <name>GameFiles</name>
    <message>
        <source>it can&apos;t be opened (%1)</source>
        <extracomment>Why a pak of the game can&apos;t be read, as ZipDirectory&apos;s reasons are (lower case, continuing a sentence); the tool tips and boxes that show it size themselves. %1: the system&apos;s reason, in the system&apos;s language (&quot;Permission denied&quot;).</extracomment>
        <translation>його не вдається відкрити (%1)</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read</source>
        <extracomment>Why a file or a picture of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (the main window&apos;s tool tips, the 3D view&apos;s note, the paint template&apos;s box; they size themselves). %1: the file and its place (&quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;), or a picture&apos;s file name.</extracomment>
        <translation>%1 не вдається прочитати</translation>
    </message>
    <message>
        <source>Quake III Arena&apos;s own engine (1.32)</source>
        <extracomment>The engine&apos;s name in GameVerdict&apos;s &quot;Judged by the rules of %1, whose program %2 is in the game folder.&quot;, a line of the tool tips of the marked entry and the preview square and of the box after an application; they size themselves. The other engines are ioquake3 and Quake3e, not translated: word this to stand where they stand in that sentence (after the word for &quot;engine&quot; where the translation has one).</extracomment>
        <translation>самої Quake III Arena (1.32)</translation>
    </message>
    <message>
        <source>the folder pak %1 in %2</source>
        <extracomment>A place of the game&apos;s files inside the verdict&apos;s and the readers&apos; sentences (the tool tips of the marked entry and the preview square, the box after an application, the 3D view&apos;s note; they size themselves): a folder pak, a folder named *.pk3dir that the game reads as a pak. %1: its name (zz-skins.pk3dir); %2: the folder it lies in, with its root in brackets: &quot;Stormvault (the game folder)&quot;. The sentences put a place after their word for &quot;in&quot; (Russian, Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at a sentence&apos;s start its first letter is made a capital.</extracomment>
        <translation>пак-папці %1 у %2</translation>
    </message>
    <message>
        <source>the folder %1</source>
        <extracomment>A place of the game&apos;s files inside the verdict&apos;s and the readers&apos; sentences (the tool tips of the marked entry and the preview square, the box after an application, the 3D view&apos;s note; they size themselves): a folder of loose files. %1: the folder with its root in brackets: &quot;Stormvault (the game folder)&quot;. The sentences put a place after their word for &quot;in&quot; (Russian, Ukrainian, Polish: the prepositional case; German: the dative) or as their subject; at a sentence&apos;s start its first letter is made a capital.</extracomment>
        <translation>папці %1</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <extracomment>A pak of the game and where it lies, inside the verdict&apos;s and the readers&apos; sentences (tool tips and boxes that size themselves): &quot;zz-skins.pk3 in Stormvault (the game folder)&quot;; also a file and its place: &quot;railgun1.tga in pak0.pk3 in baseq3 (the game folder)&quot;. %1: the file&apos;s or pak&apos;s name; %2: where it lies.
----------
A file of the game and its place, inside the readers&apos; sentences: &quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;. %1: the file&apos;s name; %2: its place (a pak&apos;s &quot;%1 in %2&quot;, or &quot;the folder %1&quot;).</extracomment>
        <translation>%1 у %2</translation>
    </message>
    <message>
        <source>the game folder</source>
        <extracomment>The root of the game&apos;s folders in brackets after one of them: &quot;baseq3 (the game folder)&quot;, inside the verdict&apos;s and the readers&apos; sentences (tool tips and boxes that size themselves). A name: no article where your language can do without.</extracomment>
        <translation>папка гри</translation>
    </message>
    <message>
        <source>%1 is not there</source>
        <extracomment>Why a file of the game can&apos;t be read, a reason inside the model&apos;s and the pictures&apos; sentences (lower case, after a colon), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. %1: the file&apos;s name in the game (models/weapons2/railgun/railgun.md3).</extracomment>
        <translation>файлу %1 немає</translation>
    </message>
    <message>
        <source>%1 is not written yet</source>
        <extracomment>Why the tool&apos;s package as it would be written can&apos;t be read: a reason inside other sentences (tool tips and boxes that size themselves). %1: the file and its place.</extracomment>
        <translation>%1 ще не записано</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: it is larger than SV Rail Vevevoz reads</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place. SV Rail Vevevoz is the program&apos;s name.</extracomment>
        <translation>%1 не вдається прочитати: файл більший, ніж може прочитати SV Rail Vevevoz</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: the pak can&apos;t be opened</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place (&quot;railgun.md3 in pak0.pk3 in baseq3 (the game folder)&quot;).</extracomment>
        <translation>%1 не вдається прочитати: пак не відкривається</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: %2</source>
        <extracomment>Why a file of the game can&apos;t be read, inside the model&apos;s and the pictures&apos; sentences (tool tips and boxes that size themselves). %1: the file and its place; %2: why, a reason of the pak&apos;s in lower case (&quot;its bytes are damaged&quot;).</extracomment>
        <translation>%1 не вдається прочитати: %2</translation>
    </message>
</context>
<context>
    <name>GameFolder</name>
    <message>
        <source>Wine is running on the prefix %1, and when it ends it writes its own copy of the registry over any change made now. Close the game, or run wineserver -k, first.</source>
        <extracomment>Message box (exclamation icon, OK) before the game folder is recorded, and the apply button&apos;s notice; svreg&apos;s error line. The box sizes itself. %1: the Wine prefix&apos;s folder. &apos;wineserver -k&apos; is a command: keep it.</extracomment>
        <translation>На префіксі %1 працює Wine, і під час завершення він запише свою копію реєстру поверх будь-яких змін, зроблених зараз. Спершу закрийте гру або виконайте wineserver -k.</translation>
    </message>
    <message>
        <source>The game folder %1 could not be recorded in %2.</source>
        <extracomment>Message box (exclamation icon, OK) after the player chose a game folder; svreg&apos;s error line. The box sizes itself. %1: the folder as recorded (a Z: path); %2: the registry file&apos;s path (…/system.reg).</extracomment>
        <translation>Не вдалося записати папку гри %1 у %2.</translation>
    </message>
</context>
<context>
    <name>GameFolderQuestion</name>
    <message>
        <source>Quake III Arena was not found: the registry names no game folder with a Stormvault folder in it (the value INSTALLPATH under HKEY_LOCAL_MACHINE\SOFTWARE\Id\Quake III Arena), and none of the usual installations holds one. Record the game folder with svreg, the command beside this tool; for a game whose Stormvault folder is in ~/.q3a:

&quot;%1/svreg&quot; add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /t REG_SZ /d &quot;%2&quot; /f

then apply the skin again.</source>
        <extracomment>Message box (information icon, OK) after the apply button when the game is nowhere to be found; the box sizes itself. %1: the program&apos;s folder; %2: the example game folder as a Z: path. The command line between the blank lines is typed by the player: keep it exactly, in ASCII quotes. INSTALLPATH and the key are registry names.</extracomment>
        <translation>Quake III Arena не знайдено: у реєстрі не вказано папку гри з папкою Stormvault усередині (значення INSTALLPATH у розділі HKEY_LOCAL_MACHINE\SOFTWARE\Id\Quake III Arena), і жодна зі звичних інсталяцій її не містить. Запишіть папку гри за допомогою svreg — команди, що лежить поруч із цією програмою; для гри, чия папка Stormvault лежить у ~/.q3a:

&quot;%1/svreg&quot; add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /t REG_SZ /d &quot;%2&quot; /f

потім знову застосуйте скін.</translation>
    </message>
    <message>
        <source>Quake III Arena was found in

%1

Put the skin in its Stormvault folder, and use this game folder from now on?</source>
        <extracomment>Message box (question icon, Yes and No) when one game folder was found; the box sizes itself. %1: the game folder&apos;s path, alone between blank lines. Yes puts the skin there and records the folder.</extracomment>
        <translation>Quake III Arena знайдено в папці

%1

Покласти скін у її папку Stormvault і надалі використовувати цю папку гри?</translation>
    </message>
    <message>
        <source>Quake III Arena was found in several folders. Choose the one whose Stormvault folder gets the skin; it is used from now on.</source>
        <extracomment>Input box with a list of the folders found (OK, Cancel); the box sizes itself. Above a list of game folders to pick from. The box does not wrap this line: a translation much longer than the English makes the box wider.</extracomment>
        <translation>Quake III Arena знайдено в кількох папках. Виберіть ту, у чию папку Stormvault піде скін; її буде використано й надалі.</translation>
    </message>
</context>
<context>
    <name>GameImage</name>
    <message>
        <source>%1 is too large to hold in memory</source>
        <extracomment>Why the game&apos;s TGA or PCX picture can&apos;t be shown: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none.</extracomment>
        <translation>%1 завеликий, щоб уміститися в пам’яті</translation>
    </message>
    <message>
        <source>%1 x %2</source>
        <extracomment>A picture&apos;s size, width by height in pixels, inside the pictures&apos; refusals (&quot;512 x 512&quot;; their %2); the English writes a small x between blanks.</extracomment>
        <translation>%1 x %2</translation>
    </message>
    <message>
        <source>%1 is a picture of %2 pixels, more than the %3 MiB left for the pictures the game&apos;s railgun wears</source>
        <extracomment>Why a picture the game&apos;s railgun wears is not shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its size (&quot;8192 x 8192&quot;); %3: the mebibytes left for the load&apos;s pictures.</extracomment>
        <translation>%1 — зображення розміром %2 пікселів, це більше за решту %3 МіБ на зображення рейлгана гри</translation>
    </message>
    <message>
        <source>%1 is cut short: a TGA header has %2 bytes, the file %3</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: 18, the header&apos;s bytes; %3: the file&apos;s size in bytes.</extracomment>
        <translation>%1 обрізаний: заголовок TGA має %2 байт, а файл — %3</translation>
    </message>
    <message>
        <source>%1 is a TGA of type %2, which the game does not read (it reads types 2, 3 and 10)</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: the TGA image type&apos;s number.</extracomment>
        <translation>%1 — TGA типу %2, якого гра не читає (вона читає типи 2, 3 і 10)</translation>
    </message>
    <message>
        <source>%1 is a TGA with a colour map, which the game does not read</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. Colour map: a palette.</extracomment>
        <translation>%1 — TGA з палітрою, таких гра не читає</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 bits a pixel, which the game does not read (it reads 24 and 32, and 8 for grey)</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its bits a pixel.</extracomment>
        <translation>%1 — TGA з %2 бітами на піксель, таких гра не читає (вона читає 24 і 32, а для відтінків сірого 8)</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 pixels</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size, &quot;0 x 64&quot; (a side of none).</extracomment>
        <translation>%1 — TGA розміром %2 пікселів</translation>
    </message>
    <message>
        <source>%1 is a TGA of %2 pixels, more than the %3 a side read here</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h); %3: the largest side read, 8192.</extracomment>
        <translation>%1 — TGA розміром %2 пікселів, більше за %3 на сторону, які тут читаються</translation>
    </message>
    <message>
        <source>%1 is cut short in its header</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none.</extracomment>
        <translation>%1 обрізаний у заголовку</translation>
    </message>
    <message>
        <source> or more</source>
        <extracomment>The %4 of the TGA refusal &quot;%1 is cut short: its %2 pixels need %3 bytes%4, it has %5&quot;, for a run-length coded TGA, whose packets may take more: put right after the number of bytes; keep the blank at the start (Chinese, Japanese: none needed).</extracomment>
        <translation> або більше</translation>
    </message>
    <message>
        <source>%1 is cut short: its %2 pixels need %3 bytes%4, it has %5</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h); %3: the bytes its pixels need; %4: &quot; or more&quot; or nothing; %5: the bytes it has.</extracomment>
        <translation>%1 обрізаний: його %2 пікселів потребують %3 байт%4, а в ньому %5</translation>
    </message>
    <message>
        <source>%1 is cut short: its run-length packets end before its %2 pixels</source>
        <extracomment>Why the game does not read a TGA picture: a line of Add pictures&apos; &quot;Not added:&quot; box, or a reason in the main window&apos;s tool tips and the 3D view&apos;s note for a picture the game&apos;s railgun wears; they size themselves. %1: the picture&apos;s file name. No full stop, as the English has none. %2: its size (w x h). Run-length packets: RLE, the TGA&apos;s compression.</extracomment>
        <translation>%1 обрізаний: його RLE-пакети закінчуються раніше, ніж його %2 пікселів</translation>
    </message>
    <message>
        <source>%1 is cut short: a PCX header has %2 bytes, the file %3</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: 128, the header&apos;s bytes; %3: the file&apos;s size in bytes.</extracomment>
        <translation>%1 обрізаний: заголовок PCX має %2 байт, а файл — %3</translation>
    </message>
    <message>
        <source>%1 is no PCX file the game reads (it reads version 5, run-length coded, one plane of 8 bits)</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 — не той PCX, який читає гра (вона читає версію 5 зі стисненням RLE, одна площина по 8 біт)</translation>
    </message>
    <message>
        <source>%1 is a PCX of %2 pixels; the game reads 1 to %3 a side</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its size (w x h); %3: the largest side the game reads, 1023.</extracomment>
        <translation>%1 — PCX розміром %2 пікселів; гра читає від 1 до %3 на сторону</translation>
    </message>
    <message>
        <source>%1 has no 256-colour palette at its end</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>у кінці %1 немає 256-кольорової палітри</translation>
    </message>
    <message>
        <source>%1 is cut short: its pixels end before its %2</source>
        <extracomment>Why the game does not read a PCX picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its size (&quot;256 x 256&quot;): its pixels stop before the picture is full.</extracomment>
        <translation>%1 обрізаний: його пікселі закінчуються раніше, ніж набирається %2</translation>
    </message>
    <message>
        <source>%1 is a JPEG of four colour components (CMYK), which the game does not read</source>
        <extracomment>Why the game does not read a JPEG picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 — JPEG із чотирма колірними компонентами (CMYK), гра такі не читає</translation>
    </message>
    <message>
        <source>%1 is a JPEG of %2 bits a sample, which the game does not read</source>
        <extracomment>Why the game does not read a JPEG picture the game&apos;s railgun wears: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name. %2: its bits a sample (12).</extracomment>
        <translation>%1 — JPEG з %2 бітами на відлік, гра такі не читає</translation>
    </message>
    <message>
        <source>%1 is a picture of %2 pixels, more than the %3 a side read here</source>
        <extracomment>Why a picture the game&apos;s railgun wears is not shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its size (&quot;16384 x 16384&quot;); %3: the largest side read, 8192.</extracomment>
        <translation>%1 — зображення розміром %2 пікселів, більше за %3 на сторону, які тут читаються</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read as %2: %3</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: its kind (JPEG, PNG, BMP); %3: Qt&apos;s reason (in English).</extracomment>
        <translation>%1 не вдається прочитати як %2: %3</translation>
    </message>
    <message>
        <source>%1 is no picture the game reads: it reads .%2</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the main window&apos;s tool tips and the 3D view&apos;s note; they size themselves. %1: the picture&apos;s file name; %2: the extensions the game reads, joined by &quot;, .&quot; (tga, .jpg, ...): keep the dot before %2.</extracomment>
        <translation>%1 — не те зображення, яке читає гра: вона читає .%2</translation>
    </message>
</context>
<context>
    <name>GameModel</name>
    <message>
        <source>The game&apos;s paks hold no railgun model (%1).</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the paks, models/weapons2/railgun/railgun.md3.</extracomment>
        <translation>У паках гри немає моделі рейлгана (%1).</translation>
    </message>
    <message>
        <source>The railgun model (%1) can&apos;t be read: %2</source>
        <extracomment>Main window: in the preview&apos;s tool tip and the tip at the pointer when the railgun can&apos;t be shown, in the tool tips of the list&apos;s entries, and in the paint template&apos;s box; they size themselves. %1: the model&apos;s name in the game (models/weapons2/railgun/railgun.md3); %2: why (a reason that begins in lower case).</extracomment>
        <translation>Модель рейлгана (%1) не вдається прочитати: %2</translation>
    </message>
    <message>
        <source>The railgun model (%1) in %2 can&apos;t be shown: %3</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the pak; %2: the pak and its place; %3: what is wrong with the model (a whole sentence in lower case).</extracomment>
        <translation>Модель рейлгана (%1) у %2 не можна показати: %3</translation>
    </message>
    <message>
        <source>The railgun model (%1) in %2 has no surfaces to show.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves. %1: the model&apos;s path in the pak; %2: the pak and its place. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>Модель рейлгана (%1) у %2 не має поверхонь для показу.</translation>
    </message>
    <message>
        <source>The game has no picture %1 (it looks for %2).</source>
        <extracomment>Why a picture the game&apos;s railgun wears can&apos;t be shown: in the 3D view&apos;s notes and the preview&apos;s tool tips; they size themselves. %1: the picture&apos;s name as a shader names it; %2: the names the game tries, joined by &quot;, &quot;.</extracomment>
        <translation>У грі немає зображення %1 (вона шукає %2).</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault and baseq3 folders hold no .pk3, so the game&apos;s own files are not there.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves.</extracomment>
        <translation>У папках Stormvault і baseq3 гри немає жодного .pk3, отже, власних файлів гри там немає.</translation>
    </message>
    <message>
        <source>None of the game&apos;s .pk3 files is a ZIP archive the game can read.</source>
        <extracomment>Main window: why the game&apos;s railgun model can&apos;t be shown, in the tip at the pointer and the tool tip of the preview square, and the last part of the paint template&apos;s box; they size themselves.</extracomment>
        <translation>Жоден із файлів .pk3 гри не є ZIP-архівом, який гра може прочитати.</translation>
    </message>
</context>
<context>
    <name>GamePackage</name>
    <message>
        <source>The registry file %1 can&apos;t be written.</source>
        <extracomment>Message box below (%2): why the registry note can&apos;t be written; the box sizes itself. %1: the path of the prefix&apos;s user.reg.</extracomment>
        <translation>Не вдається записати файл реєстру %1.</translation>
    </message>
</context>
<context>
    <name>GameService</name>
    <message>
        <source>the game&apos;s Stormvault and baseq3 folders hold no .pk3
with the game&apos;s own pictures.</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown (lower case where your language goes on so after a colon). A tool tip broken by hand: keep the line break, each line at most 371 px (Liberation Sans 11 px).</extracomment>
        <translation>у папках Stormvault і baseq3 гри немає
жодного .pk3 зі стандартними зображеннями гри.</translation>
    </message>
    <message>
        <source>no .pk3 in the game&apos;s Stormvault or baseq3 folder holds
the railgun&apos;s texture (%1).</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown. %1: the texture&apos;s name in the game (models/weapons2/railgun/railgun1.jpg). A tool tip broken by hand: keep the line break, each line at most 375 px (Liberation Sans 11 px).</extracomment>
        <translation>жоден .pk3 у папці Stormvault чи baseq3 не містить
текстури рейлгана (%1).</translation>
    </message>
    <message>
        <source>the railgun&apos;s texture in %1 can&apos;t be read.</source>
        <extracomment>Main window: continues &quot;No picture: &quot; in the tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be read; the tool tip sizes itself. %1: the pak (pak0.pk3).</extracomment>
        <translation>не вдається прочитати текстуру рейлгана в %1.</translation>
    </message>
</context>
<context>
    <name>GameVerdict</name>
    <message>
        <source>Judged by the rules of %1, whose program %2 is in the game folder.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. This line says which engine&apos;s rules were used. %1: the engine (ioquake3, Quake3e, or &quot;Quake III Arena&apos;s own engine (1.32)&quot;, translated to follow the word for engine); %2: its program&apos;s file name (quake3.exe).</extracomment>
        <translation>Оцінено за правилами рушія %1, програма якого %2 лежить у папці гри.</translation>
    </message>
    <message>
        <source>Judged by ioquake3&apos;s rules: the game folder holds no engine&apos;s program SV Rail Vevevoz knows.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. This line says which engine&apos;s rules were used. ioquake3 is the engine&apos;s name; SV Rail Vevevoz the program&apos;s.</extracomment>
        <translation>Оцінено за правилами ioquake3: у папці гри немає програми жодного рушія, відомого SV Rail Vevevoz.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <extracomment>The verdict&apos;s tool tips and box: the %1 of &quot;The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), ...&quot; when the script has no name; in brackets, as a name.</extracomment>
        <translation>(без назви)</translation>
    </message>
    <message>
        <source>no picture at all</source>
        <extracomment>The verdict&apos;s tool tips and box: the %3 of &quot;The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), ...&quot; when the shader maps no picture; inside its brackets, after &quot;another picture&quot;.</extracomment>
        <translation>узагалі без зображення</translation>
    </message>
    <message>
        <source>The game&apos;s shader script %1 gives the railgun&apos;s %2 another picture (%3), so the game draws that one, not the skin in PakSkin.pk3.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the shader script&apos;s file and its place (&quot;scripts/railgun.shader in zz.pk3 in Stormvault (the game folder)&quot;); %2: the shader&apos;s name (models/weapons2/railgun/railgun1); %3: the picture it gives, or &quot;no picture at all&quot;.</extracomment>
        <translation>Скрипт шейдерів гри %1 дає шейдеру рейлгана %2 інше зображення (%3), тож гра малює його, а не скін із PakSkin.pk3.</translation>
    </message>
    <message>
        <source>The game finds no picture for the railgun&apos;s %1.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the shader&apos;s name (models/weapons2/railgun/railgun1).</extracomment>
        <translation>Гра не знаходить зображення для шейдера рейлгана %1.</translation>
    </message>
    <message>
        <source>%1 holds a railgun texture of its own as a loose file (%2), which the game looks at before PakSkin.pk3, so the game loads that one, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the folder that holds the loose file (&quot;the folder Stormvault (the game folder)&quot;, see &quot;the folder %1&quot;; its first letter made a capital at a sentence&apos;s start); %2: the file&apos;s name in the game (models/weapons2/railgun/railgun1.jpg). A loose file lies in the folder itself, not in a pak.</extracomment>
        <translation>У %1 лежить своя текстура рейлгана окремим файлом (%2); гра дивиться на неї раніше за PakSkin.pk3, тож завантажує ту текстуру, а не ваш скін.</translation>
    </message>
    <message>
        <source>%1 holds its own railgun texture (%2) and comes before PakSkin.pk3 in the order the game searches its files, so the game loads that one, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the pak or folder that holds it (&quot;zz-skins.pk3 in Stormvault (the game folder)&quot;, see &quot;%1 in %2&quot;; a folder&apos;s first letter made a capital at a sentence&apos;s start); %2: the texture&apos;s name in the game (models/weapons2/railgun/railgun1.jpg).</extracomment>
        <translation>У %1 є своя текстура рейлгана (%2), а в порядку пошуку файлів гри це місце йде раніше за PakSkin.pk3, тож гра завантажує ту текстуру, а не ваш скін.</translation>
    </message>
    <message>
        <source>The game looks for %1 before %2, and %3 holds one, so the game loads that picture, not your skin.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. %1: the picture the game finds first (models/weapons2/railgun/railgun1.tga); %2: the skin&apos;s entry (models/weapons2/railgun/railgun1.jpg); %3: the pak or folder that holds %1 (&quot;zz-skins.pk3 in Stormvault (the game folder)&quot;).</extracomment>
        <translation>Гра шукає %1 раніше, ніж %2, і такий файл є в %3, тож гра завантажує це зображення, а не ваш скін.</translation>
    </message>
    <message>
        <source>Your skin shows offline and on servers that aren&apos;t pure. A pure server (sv_pure 1, the default of the game&apos;s own server) lets the game load only the paks the server has itself, and it doesn&apos;t have your PakSkin.pk3.</source>
        <extracomment>The verdict on the tool&apos;s package, in the main window: the tool tips of the entry with the green tick and of the preview square, the box after an application, and the 3D view&apos;s note; they size themselves. A paragraph of its own, after the reasons. sv_pure 1 is a setting, kept; &quot;pure&quot; is the game&apos;s word for such servers: keep it as players know it.</extracomment>
        <translation>Ваш скін видно офлайн і на серверах без режиму pure. Pure-сервер (sv_pure 1, типово для сервера самої гри) дозволяє грі завантажувати лише ті паки, що є в нього самого, а вашого PakSkin.pk3 у нього немає.</translation>
    </message>
</context>
<context>
    <name>LoadBudget</name>
    <message>
        <source>The game&apos;s files are too large to show: reading the railgun&apos;s model, shader scripts and pictures would take more than %1 MiB, more than the game itself takes.</source>
        <extracomment>Main window: why the game&apos;s railgun can&apos;t be shown, in the preview&apos;s tool tip and the tip at the pointer, the tool tips of the list&apos;s entries and the paint template&apos;s box; also why a picture is not shown (the 3D view&apos;s note). They size themselves. %1: the mebibytes a load reads at most (384).</extracomment>
        <translation>Файли гри завеликі, щоб їх показати: читання моделі рейлгана, скриптів шейдерів і зображень забрало б понад %1 МіБ — більше, ніж бере сама гра.</translation>
    </message>
</context>
<context>
    <name>Md3</name>
    <message>
        <source>the file is no MD3 model (it begins with nothing: the file is empty)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves.</extracomment>
        <translation>файл не є моделлю MD3 (на його початку нічого немає: файл порожній)</translation>
    </message>
    <message>
        <source>the file is no MD3 model (it begins with &quot;%1&quot;)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s first four letters (&quot;RIFF&quot;), in quotation marks of your language.</extracomment>
        <translation>файл не є моделлю MD3 (він починається з «%1»)</translation>
    </message>
    <message>
        <source>the file is no MD3 model (it begins with the bytes %1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s first bytes in hexadecimal (&quot;00 01 FE FF&quot;).</extracomment>
        <translation>файл не є моделлю MD3 (він починається з байтів %1)</translation>
    </message>
    <message>
        <source>the model has a negative count of frames (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero.</extracomment>
        <translation>у моделі від’ємна кількість кадрів (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n frames, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s frames (of its animation), more than the game&apos;s %1 (1024).</extracomment>
        <translation>
            <numerusform>у моделі %n кадр, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n кадри, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n кадрів, а гра дозволяє не більше %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model has a negative count of surfaces (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>у моделі від’ємна кількість поверхонь (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n surfaces, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s surfaces (its parts), more than the game&apos;s %1 (32).</extracomment>
        <translation>
            <numerusform>у моделі %n поверхня, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n поверхні, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n поверхонь, а гра дозволяє не більше %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model has a negative count of tags (%1)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the count, below zero. Tags: the points other models are attached at (tag_weapon).</extracomment>
        <translation>у моделі від’ємна кількість тегів (%1)</translation>
    </message>
    <message numerus="yes">
        <source>the model has %n tags, more than the game&apos;s %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the model&apos;s tags (the points other models are attached at), more than the game&apos;s %1 (16).</extracomment>
        <translation>
            <numerusform>у моделі %n тег, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n теги, а гра дозволяє не більше %1</numerusform>
            <numerusform>у моделі %n тегів, а гра дозволяє не більше %1</numerusform>
        </translation>
    </message>
    <message>
        <source>its tags lie before the file&apos;s first byte, at byte %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: a byte&apos;s position, below zero. Tags: the points other models are attached at.</extracomment>
        <translation>її теги лежать до першого байта файлу, на байті %1</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its tags at byte %1 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the tags begin at; %n: the bytes the model has (its header&apos;s end, 108 or more). Tags: the points other models are attached at.</extracomment>
        <translation>
            <numerusform>модель обрізана: її теги з байта %1 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: її теги з байта %1 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: її теги з байта %1 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>its frames lie before the file&apos;s first byte, at byte %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: a byte&apos;s position, below zero. Frames: those of the model&apos;s animation.</extracomment>
        <translation>її кадри лежать до першого байта файлу, на байті %1</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its frames at byte %1 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the frames begin at; %n: the bytes the model has (its header&apos;s end, 108 or more).</extracomment>
        <translation>
            <numerusform>модель обрізана: її кадри з байта %1 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: її кадри з байта %1 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: її кадри з байта %1 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: its header needs %n bytes, the file has %1</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %n: the bytes an MD3 header has (108); %1: the bytes the file has.</extracomment>
        <translation>
            <numerusform>модель обрізана: її заголовку потрібен %n байт, а у файлі %1</numerusform>
            <numerusform>модель обрізана: її заголовку потрібно %n байти, а у файлі %1</numerusform>
            <numerusform>модель обрізана: її заголовку потрібно %n байтів, а у файлі %1</numerusform>
        </translation>
    </message>
    <message>
        <source>the model is version %1, not %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the file&apos;s version number; %2: the one the game reads (15).</extracomment>
        <translation>модель версії %1, а не %2</translation>
    </message>
    <message>
        <source>the model has no frames</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. Frames: those of the model&apos;s animation.</extracomment>
        <translation>модель не має кадрів</translation>
    </message>
    <message>
        <source>the model&apos;s header says it ends at byte %1, inside the header itself</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the header says the model ends at, less than the header&apos;s 108.</extracomment>
        <translation>за заголовком модель закінчується на байті %1, тобто всередині самого заголовка</translation>
    </message>
    <message>
        <source>the model is cut short: its header says it ends at byte %1, the file has %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the byte the header says the model ends at; %2: the bytes the file has.</extracomment>
        <translation>модель обрізана: за заголовком вона закінчується на байті %1, а у файлі %2</translation>
    </message>
    <message>
        <source>the tag &quot;%1&quot; lies at a place that is no number</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the tag&apos;s name (tag_weapon), in quotation marks of your language; a tag is a point other models are attached at.</extracomment>
        <translation>положення тегу «%1» не є числом</translation>
    </message>
    <message>
        <source>the tag &quot;%1&quot; has an axis that is no number</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the tag&apos;s name (tag_weapon), in quotation marks of your language; a tag is a point other models are attached at, its axes the way it faces.</extracomment>
        <translation>одна з осей тегу «%1» не є числом</translation>
    </message>
    <message>
        <source>the triangles of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>трикутники поверхні %1 «%2» лежать до першого байта файлу, на байті %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the triangles of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>модель обрізана: трикутники поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: трикутники поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: трикутники поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>the shaders of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>шейдери поверхні %1 «%2» лежать до першого байта файлу, на байті %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the shaders of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>модель обрізана: шейдери поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: шейдери поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: шейдери поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>the texture coordinates of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>текстурні координати поверхні %1 «%2» лежать до першого байта файлу, на байті %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the texture coordinates of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>модель обрізана: текстурні координати поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: текстурні координати поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: текстурні координати поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>the vertices of surface %1 &quot;%2&quot; lie before the file&apos;s first byte, at byte %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: a byte&apos;s position, below zero.</extracomment>
        <translation>вершини поверхні %1 «%2» лежать до першого байта файлу, на байті %3</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the vertices of surface %1 &quot;%2&quot; at byte %3 end past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the byte they begin at; %n: the bytes the model has (108 or more).</extracomment>
        <translation>
            <numerusform>модель обрізана: вершини поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: вершини поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: вершини поверхні %1 «%2» з байта %3 виходять за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of vertices (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>у поверхні %1 «%2» від’ємна кількість вершин (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n vertices, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its vertices (corner points), more than the game&apos;s %3 (4096).</extracomment>
        <translation>
            <numerusform>у поверхні %1 «%2» %n вершина, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n вершини, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n вершин, а гра дозволяє не більше %3</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of triangles (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>у поверхні %1 «%2» від’ємна кількість трикутників (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n triangles, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its triangles, more than the game&apos;s %3 (8192).</extracomment>
        <translation>
            <numerusform>у поверхні %1 «%2» %n трикутник, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n трикутники, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n трикутників, а гра дозволяє не більше %3</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a negative count of shaders (%3)</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the count, below zero.</extracomment>
        <translation>у поверхні %1 «%2» від’ємна кількість шейдерів (%3)</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n shaders, more than the game&apos;s %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: its shaders, more than the game&apos;s %3 (256).</extracomment>
        <translation>
            <numerusform>у поверхні %1 «%2» %n шейдер, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n шейдери, а гра дозволяє не більше %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n шейдерів, а гра дозволяє не більше %3</numerusform>
        </translation>
    </message>
    <message>
        <source>the header of surface %1 lies before the file&apos;s first byte, at byte %2</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: a byte&apos;s position, below zero. Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>заголовок поверхні %1 лежить до першого байта файлу, на байті %2</translation>
    </message>
    <message numerus="yes">
        <source>the model is cut short: the header of surface %1 at byte %2 ends past the model&apos;s %n bytes</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: the byte its header begins at; %n: the bytes the model has (108 or more). Surfaces: the model&apos;s parts (MD3 surfaces).</extracomment>
        <translation>
            <numerusform>модель обрізана: заголовок поверхні %1 з байта %2 виходить за кінець моделі (%n байт)</numerusform>
            <numerusform>модель обрізана: заголовок поверхні %1 з байта %2 виходить за кінець моделі (%n байти)</numerusform>
            <numerusform>модель обрізана: заголовок поверхні %1 з байта %2 виходить за кінець моделі (%n байтів)</numerusform>
        </translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has 1 frame, the model %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the model&apos;s frames (of its animation), which every surface must have; this surface has one.</extracomment>
        <translation>у поверхні %1 «%2» 1 кадр, а в моделі %3</translation>
    </message>
    <message numerus="yes">
        <source>surface %1 &quot;%2&quot; has %n frames, the model %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %n: the surface&apos;s frames (of its animation); %3: the model&apos;s, which every surface must have.</extracomment>
        <translation>
            <numerusform>у поверхні %1 «%2» %n кадр, а в моделі %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n кадри, а в моделі %3</numerusform>
            <numerusform>у поверхні %1 «%2» %n кадрів, а в моделі %3</numerusform>
        </translation>
    </message>
    <message>
        <source>triangle %1 of surface %2 &quot;%3&quot; names vertex %4 of %5</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the triangle&apos;s number, from 1; %2: the surface&apos;s number, from 1; %3: its name (&quot;gun&quot;), in quotation marks of your language; %4: the vertex index the triangle names, from 0; %5: the surface&apos;s vertices (so %4 must be below %5).</extracomment>
        <translation>трикутник %1 поверхні %2 «%3» посилається на вершину %4 з %5</translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a texture coordinate that is no number (NaN) at vertex %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the vertex&apos;s index, from 0. NaN: the floating-point &quot;not a number&quot;.</extracomment>
        <translation>у поверхні %1 «%2» текстурна координата вершини %3 — не число (NaN)</translation>
    </message>
    <message>
        <source>surface %1 &quot;%2&quot; has a texture coordinate that is infinite at vertex %3</source>
        <extracomment>Why the game&apos;s railgun model (an MD3 file) can&apos;t be shown, continuing &quot;The railgun model (%1) in %2 can&apos;t be shown: &quot; (lower case): the main window&apos;s tip at the pointer and tool tip of the preview square, and the paint template&apos;s box; they size themselves. %1: the surface&apos;s number, from 1; %2: its name (&quot;gun&quot;), in quotation marks of your language. Surfaces: the model&apos;s parts (MD3 surfaces). %3: the vertex&apos;s index, from 0.</extracomment>
        <translation>у поверхні %1 «%2» текстурна координата вершини %3 нескінченна</translation>
    </message>
</context>
<context>
    <name>Outline</name>
    <message>
        <source>magenta</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend, &quot;gun (magenta)&quot; (a layer&apos;s name in the painting program). A colour&apos;s name, as a painter names it.</extracomment>
        <translation>пурпуровий</translation>
    </message>
    <message>
        <source>cyan</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend, &quot;glass (cyan)&quot;.</extracomment>
        <translation>блакитний</translation>
    </message>
    <message>
        <source>orange</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>помаранчевий</translation>
    </message>
    <message>
        <source>green</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>зелений</translation>
    </message>
    <message>
        <source>red</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>червоний</translation>
    </message>
    <message>
        <source>blue</source>
        <extracomment>The paint template: a part&apos;s colour in the outline layer&apos;s legend.</extracomment>
        <translation>синій</translation>
    </message>
</context>
<context>
    <name>PaintTemplate</name>
    <message>
        <source>Railgun texture (the game&apos;s own)</source>
        <extracomment>The paint template: the name of its bottom layer, the game&apos;s own railgun texture, as GIMP, Krita or Photoshop list it; a layer&apos;s name has room.</extracomment>
        <translation>Текстура рейлгана (стандартна)</translation>
    </message>
    <message>
        <source>Outline of the model, one colour a part</source>
        <extracomment>The paint template: the name of its top layer, the model&apos;s outline, before &quot;: &quot; and its legend of parts and colours (&quot;gun (magenta), glass (cyan)&quot;).</extracomment>
        <translation>Контур моделі, кожна частина свого кольору</translation>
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
        <translation>Не вдалося зберегти %1: файл із такою назвою вже є, його збережено як є</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>%1 is %2 by %3 pixels, too large for the game; %4 pixels a side at most.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2 by %3: width and height; %4: the largest side, 16384.</extracomment>
        <translation>%1 — %2 на %3 пікселів, завелике для гри; не більше ніж %4 пікселів на сторону.</translation>
    </message>
    <message>
        <source>%1 could not be converted to a baseline JPEG: %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: why (the JPEG library&apos;s words, English, or SkinJpeg&apos;s).</extracomment>
        <translation>Не вдалося перетворити %1 на baseline JPEG: %2.</translation>
    </message>
    <message>
        <source>%1 is no picture SV Rail Vevevoz can read (%2).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: Qt&apos;s picture reader&apos;s reason (in the language of Qt&apos;s own translations).</extracomment>
        <translation>%1 — не зображення, яке SV Rail Vevevoz може прочитати (%2).</translation>
    </message>
    <message>
        <source>%1 could not be encoded as a JPEG (%2).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: Qt&apos;s picture writer&apos;s reason.</extracomment>
        <translation>Не вдалося закодувати %1 у JPEG (%2).</translation>
    </message>
    <message>
        <source>%1 can&apos;t be read: %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the system&apos;s reason (in the system&apos;s language).</extracomment>
        <translation>Не вдається прочитати %1: %2.</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name.</extracomment>
        <translation>%1 — не файл.</translation>
    </message>
    <message>
        <source>%1 is larger than a skin can be.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. More than 256 MiB.</extracomment>
        <translation>%1 більший, ніж може бути скін.</translation>
    </message>
    <message>
        <source>%1 was not added: the skins folder %2 can&apos;t be used (%3).</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path; %3: the system&apos;s reason.</extracomment>
        <translation>%1 не додано: папку скінів %2 не можна використати (%3).</translation>
    </message>
    <message>
        <source>%1 was not added: you may not write to the skins folder %2.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path.</extracomment>
        <translation>%1 не додано: у вас немає права запису до папки скінів %2.</translation>
    </message>
    <message>
        <source>%1 could not be added to %2: %3.</source>
        <extracomment>Add pictures&apos; message box: a line of its &quot;Not added:&quot; list, one a refused picture; the box sizes itself. %1: the picture&apos;s file name. %2: the skins folder&apos;s path; %3: the system&apos;s reason.</extracomment>
        <translation>Не вдалося додати %1 до %2: %3.</translation>
    </message>
</context>
<context>
    <name>PsdFile</name>
    <message>
        <source>layer %1 (“%2”)</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: the layer&apos;s number; %2: its name. Quote as your language quotes. The piece &quot; has no picture&quot; may follow.</extracomment>
        <translation>шар %1 («%2»)</translation>
    </message>
    <message>
        <source>the document has no layers</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself.</extracomment>
        <translation>у документі немає шарів</translation>
    </message>
    <message>
        <source>the document has %1 layers, more than a PSD file holds</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: a number over 32767.</extracomment>
        <translation>у документі %1 шарів — більше, ніж уміщує файл PSD</translation>
    </message>
    <message>
        <source> has no picture</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. Joined right after &quot;layer %1 (...)&quot;: keep the blank at the start (CJK: none needed).</extracomment>
        <translation> не містить зображення</translation>
    </message>
    <message>
        <source>%1 is %2 × %3 pixels, the document %4 × %5</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %1: &quot;layer 2 (...)&quot;; %2 × %3 its size; %4 × %5 the document&apos;s.</extracomment>
        <translation>%1 — %2 × %3 пікселів, а документ — %4 × %5</translation>
    </message>
    <message>
        <source>the document is %1 × %2 pixels; a PSD file holds at most %3 on a side</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. %3: 30000.</extracomment>
        <translation>документ — %1 × %2 пікселів; файл PSD уміщує не більше %3 на сторону</translation>
    </message>
    <message>
        <source>the composite is %1 × %2 pixels, the document %3 × %4</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself. The composite: the flattened picture stored in the file.</extracomment>
        <translation>зведене зображення — %1 × %2 пікселів, а документ — %3 × %4</translation>
    </message>
    <message>
        <source>the document&apos;s layers hold more than 4 GiB, more than a PSD file holds</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;), when the layers can&apos;t make a Photoshop file; seen only if the texture is unusually large; the box sizes itself.</extracomment>
        <translation>шари документа займають понад 4 ГіБ — більше, ніж уміщує файл PSD</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1; the box sizes itself. %1: the file&apos;s path; %2: why (the system&apos;s reason, or one of the reasons below).</extracomment>
        <translation>Не вдалося зберегти %1: %2</translation>
    </message>
</context>
<context>
    <name>RailgunView</name>
    <message>
        <source>The 3D view&apos;s shaders do not build on this OpenGL: %1</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the driver&apos;s compiler log (English, up to 300 characters).</extracomment>
        <translation>Шейдери 3D-перегляду не збираються на цьому OpenGL: %1</translation>
    </message>
    <message>
        <source>The 3D view could not be made: %1.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the reason the system gave, in its own words (often English).</extracomment>
        <translation>Не вдалося створити 3D-перегляд: %1.</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL, and this display has none to give (no OpenGL context could be made on Qt&apos;s %1 platform): install the graphics driver, or Mesa (Debian: libgl1-mesa-dri).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: Qt&apos;s platform plugin&apos;s name (xcb, wayland). libgl1-mesa-dri is a Debian package name: keep it.</extracomment>
        <translation>Для 3D-перегляду потрібен OpenGL, а цей дисплей його не надає (на платформі Qt %1 не вдалося створити контекст OpenGL): установіть драйвер відеокарти або Mesa (Debian: libgl1-mesa-dri).</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL, and the OpenGL of this display does not draw (its context could not be made current on Qt&apos;s %1 platform).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: Qt&apos;s platform plugin&apos;s name. &apos;Made current&apos;: OpenGL&apos;s own term for a context ready to draw.</extracomment>
        <translation>Для 3D-перегляду потрібен OpenGL, а OpenGL цього дисплея не малює (його контекст не вдалося зробити поточним на платформі Qt %1).</translation>
    </message>
    <message>
        <source>an unknown renderer</source>
        <extracomment>Main window: stands for the renderer&apos;s name in &quot;The 3D view needs OpenGL %1 or later, ... (%4).&quot; when the driver gives none: in brackets after a version number, where a renderer&apos;s name (llvmpipe) would stand.</extracomment>
        <translation>невідомий рендерер</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL %1 or later, and this display&apos;s is %2.%3 (%4).</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself. %1: the version needed (2.1, or ES 2.0); %2.%3: the display&apos;s version; %4: the renderer&apos;s name.</extracomment>
        <translation>Для 3D-перегляду потрібен OpenGL %1 або новіший, а в цього дисплея %2.%3 (%4).</translation>
    </message>
    <message>
        <source>The 3D view could not make its OpenGL window on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>3D-перегляду не вдалося створити вікно OpenGL на цьому дисплеї.</translation>
    </message>
    <message>
        <source>The 3D view could not make its OpenGL context on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>3D-перегляду не вдалося створити контекст OpenGL на цьому дисплеї.</translation>
    </message>
    <message>
        <source>The 3D view&apos;s OpenGL context does not draw on this display.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square when the 3D view can&apos;t be made; it sizes itself.</extracomment>
        <translation>Контекст OpenGL 3D-перегляду не малює на цьому дисплеї.</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>Incorrect Format:

%1</source>
        <extracomment>Message box (OK) for a registry key path of the wrong form; %1 is the path, after a blank line.</extracomment>
        <translation>Неправильний формат:

%1</translation>
    </message>
    <message>
        <source>Bad Key Name</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Неправильна назва розділу</translation>
    </message>
    <message>
        <source>Can&apos;t Read Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Не вдається прочитати розділ</translation>
    </message>
    <message>
        <source>Access to this key is denied</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Доступ до цього розділу заборонено</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Недостатньо пам’яті</translation>
    </message>
    <message>
        <source>Invalid Parameter</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Неприпустимий параметр</translation>
    </message>
    <message>
        <source>There is more data than the buffer has been allocated to hold.</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Даних більше, ніж може вмістити виділений буфер.</translation>
    </message>
    <message>
        <source>The Registry Database is corrupt!</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Базу даних реєстру пошкоджено!</translation>
    </message>
    <message>
        <source>Can&apos;t Open Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Не вдається відкрити розділ</translation>
    </message>
    <message>
        <source>Can&apos;t Write Key</source>
        <extracomment>A registry call&apos;s failure: svreg&apos;s error line in a terminal, or a message box (sizes itself).</extracomment>
        <translation>Не вдається записати розділ</translation>
    </message>
    <message>
        <source>Undefined Error Code:  %1</source>
        <extracomment>A registry call&apos;s failure of a result the module has no text for: svreg&apos;s error line, or a message box; %1 is the number, with a blank before it when it is not negative (keep the two blanks before %1).</extracomment>
        <translation>Невизначений код помилки:  %1</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>%1 could not be saved: %2</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1; the box sizes itself. %1: the file&apos;s path; %2: why (the system&apos;s reason, or one of the reasons below).</extracomment>
        <translation>Не вдалося зберегти %1: %2</translation>
    </message>
    <message>
        <source>no file name was given</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;); the box sizes itself. Continues a sentence after a colon: lower case where your language does.</extracomment>
        <translation>ім’я файлу не вказано</translation>
    </message>
    <message>
        <source>a file of that name is there already, and is kept</source>
        <extracomment>The paint template&apos;s message box &quot;The paint template was not saved: %1&quot;: its %1 (its reason, after &quot;could not be saved: &quot;); the box sizes itself. Continues a sentence after a colon: lower case where your language does.</extracomment>
        <translation>файл із такою назвою вже є, його збережено як є</translation>
    </message>
</context>
<context>
    <name>SkinApplication</name>
    <message>
        <source>%1 is empty; save the skin again.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1: файл порожній; збережіть скін знову.</translation>
    </message>
    <message>
        <source>%1 is not a JPEG picture; save it as a JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 — не JPEG; збережіть у форматі JPEG.</translation>
    </message>
    <message>
        <source>%1 is cut short; save the skin again.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. &apos;Cut short&apos;: the file ends before the picture does.</extracomment>
        <translation>%1: файл обрізаний; збережіть скін знову.</translation>
    </message>
    <message>
        <source>%1 is damaged; save it again as a JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1: файл пошкоджений; збережіть його знову у форматі JPEG.</translation>
    </message>
    <message>
        <source>%1 is a %2-bit picture; save it with 8 bits per channel.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. %2: the bits per sample (12, 16).</extracomment>
        <translation>%1 — %2-бітне зображення; збережіть із 8 бітами на канал.</translation>
    </message>
    <message>
        <source>%1 is a lossless JPEG; save it as a baseline JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. Baseline JPEG: the ordinary, non-progressive kind; use your painting programs&apos; word.</extracomment>
        <translation>%1 — JPEG без втрат (lossless); збережіть як baseline JPEG.</translation>
    </message>
    <message>
        <source>%1 is a hierarchical JPEG; save it as a baseline JPEG.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 — ієрархічний JPEG; збережіть як baseline JPEG.</translation>
    </message>
    <message>
        <source>%1 is a CMYK picture; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. Colour models as your painting programs name them (French: CMJN, RVB).</extracomment>
        <translation>%1 — зображення CMYK; збережіть у RGB.</translation>
    </message>
    <message>
        <source>%1 is a YCCK (CMYK) picture; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1 — зображення YCCK (CMYK); збережіть у RGB.</translation>
    </message>
    <message>
        <source>%1 has colours the game can&apos;t read; save it as RGB.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there.</extracomment>
        <translation>%1: кольори, яких гра не читає; збережіть у RGB.</translation>
    </message>
    <message>
        <source>%1 is %2 by %3 pixels, too large for the game; save it at %4 pixels a side or less.</source>
        <extracomment>The skin check&apos;s refusal: the 3D view&apos;s note, the list entry&apos;s tool tip and the apply button&apos;s message box (exclamation icon, OK); also a note on the 3D view: wrapped at 147 px, at most 8 lines (Liberation Sans Bold 11 px). %1: the skin&apos;s file name as the list shows it (railgun.jpg), or &quot;The railgun&apos;s texture in pak0.pk3&quot; for the game&apos;s own texture, so word it so that either can stand there. %2 by %3: width and height; %4: the largest side, 16384.</extracomment>
        <translation>%1 — %2 на %3 пікселів, завелике для гри; збережіть не більше ніж %4 пікселів на сторону.</translation>
    </message>
    <message>
        <source>%1 could not be kept aside as %2 in

%3

%4.

Nothing was changed: %5</source>
        <extracomment>Message box of the apply button (exclamation icon, OK) when a package could not be renamed out of the game&apos;s way; the box sizes itself. %1: PakSkin.pk3; %2: the name it was to get (PakSkin.pk3.old); %3: the folder, alone between blank lines; %4: the system&apos;s reason (in the system&apos;s language); %5: what that means, one of two sentences of SkinApplication&apos;s.</extracomment>
        <translation>Не вдалося відкласти %1 під назвою %2 у папці

%3

%4.

Нічого не змінено: %5</translation>
    </message>
    <message>
        <source>your skin was not applied, and the game&apos;s PakSkin.pk3 is as it was.</source>
        <extracomment>Message box above: its last part (%5) when applying a skin; the box sizes itself. Continues a sentence after &quot;Nothing was changed: &quot;: lower case where your language does.</extracomment>
        <translation>ваш скін не застосовано, а PakSkin.pk3 гри лишився таким, як був.</translation>
    </message>
    <message>
        <source>%1 is in the game now. It was converted to a baseline JPEG on the way, so the list can tell it is the one the railgun wears only from a note in the registry, and that note can&apos;t be written now; the list shows no mark on it.

%2</source>
        <extracomment>Message box (information icon, OK) after a converted skin was applied but its registry note could not be written; the box sizes itself. %1: the skin&apos;s file name; %2: why (Wine is running, or the registry file can&apos;t be written). &apos;Mark&apos;: the green tick in the list.</extracomment>
        <translation>%1 тепер у грі. Дорогою його перетворено на baseline JPEG, тож список може дізнатися, що рейлган носить саме його, лише з нотатки в реєстрі, а записати її зараз не можна; позначки в списку в нього не буде.

%2</translation>
    </message>
    <message>
        <source>%1 is a progressive or arithmetic-coded JPEG, which the original Quake III can&apos;t load.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry (after &quot;No picture: &quot;) when the game&apos;s own texture is a JPEG the original engine refuses; the box sizes itself. %1: &quot;The railgun&apos;s texture in pak0.pk3&quot;. The original Quake III (not ioquake3) loads baseline JPEGs only.</extracomment>
        <translation>%1 — прогресивний JPEG або JPEG з арифметичним кодуванням, а оригінальна Quake III такі не завантажує.</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault folder holds a PakSkin.pk3 that is no ZIP archive (cut short or damaged), so the game can&apos;t load it:</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s: the question&apos;s first part; the box sizes itself. Ends with a colon: the file&apos;s path follows after a blank line.</extracomment>
        <translation>У папці Stormvault гри лежить PakSkin.pk3, який не є ZIP-архівом (обрізаний чи пошкоджений), тож гра не може його завантажити:</translation>
    </message>
    <message>
        <source>The game&apos;s Stormvault folder holds a PakSkin.pk3 that SV Rail Vevevoz did not make:</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s: the question&apos;s first part; the box sizes itself. Ends with a colon: the file&apos;s path follows after a blank line.</extracomment>
        <translation>У папці Stormvault гри лежить PakSkin.pk3, створений не SV Rail Vevevoz:</translation>
    </message>
    <message>
        <source>%1

%2

Put your skin in its place? That file is kept beside it as %3, which the game does not load.</source>
        <extracomment>Message box (exclamation icon, Yes and No) before a skin replaces a PakSkin.pk3 of someone else&apos;s; the box sizes itself. %1: one of the two sentences above; %2: the package&apos;s path; %3: the name it is kept under (PakSkin.pk3.old). Yes replaces it, No changes nothing.</extracomment>
        <translation>%1

%2

Покласти ваш скін на його місце? Цей файл залишиться поруч під назвою %3, яку гра не завантажує.</translation>
    </message>
    <message>
        <source>PakSkin.pk3 in the game&apos;s Stormvault folder is not a file, so it is left as it is:

%1</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is a folder or something else; the box sizes itself. %1: its path, after a blank line.</extracomment>
        <translation>PakSkin.pk3 у папці Stormvault гри — не файл, тому його залишено як є:

%1</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 is no ZIP archive (cut short or damaged) and was not made by SV Rail Vevevoz, so it is left where it is:

%1

The game can&apos;t load it; move it out of the Stormvault folder if you don&apos;t need it.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is no ZIP archive; the box sizes itself. %1: its path, between blank lines.</extracomment>
        <translation>Цей PakSkin.pk3 — не ZIP-архів (обрізаний чи пошкоджений) і створений не SV Rail Vevevoz, тому він лишається на місці:

%1

Гра не може його завантажити; приберіть його з папки Stormvault, якщо він вам не потрібен.</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 was not made by SV Rail Vevevoz, so it is left where it is:

%1

The game loads it as it does any package. To see the game&apos;s own railgun, move it out of the Stormvault folder.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is someone else&apos;s; the box sizes itself. %1: its path, between blank lines.</extracomment>
        <translation>Цей PakSkin.pk3 створений не SV Rail Vevevoz, тому він лишається на місці:

%1

Гра завантажує його, як будь-який пакет. Щоб побачити стандартний рейлган, приберіть його з папки Stormvault.</translation>
    </message>
    <message>
        <source>This PakSkin.pk3 is read-only, so it is left where it is:

%1

Clear its read-only mark, then apply the game&apos;s own railgun again.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when PakSkin.pk3 is read-only; the box sizes itself. %1: its path. &apos;The game&apos;s own railgun&apos;: the list&apos;s first entry, named as you named it there.</extracomment>
        <translation>Цей PakSkin.pk3 доступний лише для читання, тому він лишається на місці:

%1

Зніміть із нього позначку «лише читання», потім знову застосуйте стандартний рейлган.</translation>
    </message>
    <message>
        <source>the railgun still wears the skin in PakSkin.pk3.</source>
        <extracomment>Message box above: its last part (%5) when applying the game&apos;s own railgun; the box sizes itself. Continues a sentence after &quot;Nothing was changed: &quot;.</extracomment>
        <translation>на рейлгані й далі скін із PakSkin.pk3.</translation>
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
        <translation>У цьому PakSkin.pk3 були й файли, які поклала туди не SV Rail Vevevoz (%1), тому його збережено поруч під назвою %2, яку гра не завантажує:

%3</translation>
    </message>
    <message>
        <source>PakSkin.pk3 could not be taken out of the game&apos;s folder

%1

%2.

Nothing was changed: the railgun still wears the skin in PakSkin.pk3.</source>
        <extracomment>Message box (exclamation icon, OK) after the game&apos;s own railgun was applied, when the tool&apos;s PakSkin.pk3 can&apos;t be deleted; the box sizes itself. %1: the folder, alone between blank lines; %2: the system&apos;s reason (in the system&apos;s language).</extracomment>
        <translation>Не вдалося прибрати PakSkin.pk3 з папки гри

%1

%2.

Нічого не змінено: на рейлгані й далі скін із PakSkin.pk3.</translation>
    </message>
</context>
<context>
    <name>SkinJpeg</name>
    <message>
        <source>the picture is one the game can&apos;t read</source>
        <extracomment>Add pictures&apos; message box: the %2 of &quot;%1 could not be converted to a baseline JPEG: %2.&quot; (the box sizes itself). Continues a sentence after a colon; a full stop follows.</extracomment>
        <translation>гра не може прочитати це зображення</translation>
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
        <translation>Вашу папку скінів не можна використати:

%1

%2.

Натомість список показує зразки скінів, що лежать поруч із SV Rail Vevevoz. Дайте собі право запису в цю папку (або приберіть те, що лежить на її місці), потім знову відкрийте SV Rail Vevevoz.</translation>
    </message>
    <message>
        <source>It is not a folder</source>
        <extracomment>Message box above: its %2 when a file stands where the skins folder should be; the box sizes itself. A full stop follows in the message.</extracomment>
        <translation>Це не папка</translation>
    </message>
</context>
<context>
    <name>StagingFolder</name>
    <message>
        <source>Path/File access error: %1 is in the way and was left as it is, since SV Rail Vevevoz did not make it. Move or rename it, then apply the skin again.</source>
        <extracomment>Message box of the apply button: error 75&apos;s report, &quot;75 &quot; and this description, when the staging folder C:models can&apos;t be used; the box sizes itself. %1: the folder&apos;s host path (…/drive_c/models). Begin with the same words as the run time&apos;s error 75, &quot;Path/File access error&quot;.</extracomment>
        <translation>Помилка доступу до шляху/файлу: %1 заважає, і його залишено як є, бо його створила не SV Rail Vevevoz. Перемістіть або перейменуйте його, потім знову застосуйте скін.</translation>
    </message>
    <message>
        <source>Path/File access error: %1 is in use by another SV Rail Vevevoz that is applying a skin, so it was left as it is. Apply the skin again when that one has finished.</source>
        <extracomment>Message box of the apply button: error 75&apos;s report, &quot;75 &quot; and this description, when the staging folder C:models can&apos;t be used; the box sizes itself. %1: the folder&apos;s host path. Another copy of the tool is running an application at the same moment.</extracomment>
        <translation>Помилка доступу до шляху/файлу: %1 зайнятий іншою копією SV Rail Vevevoz, яка застосовує скін, тож його залишено як є. Застосуйте скін знову, коли вона закінчить.</translation>
    </message>
</context>
<context>
    <name>ZipDirectory</name>
    <message>
        <source>it is no ZIP archive (it has no end record)</source>
        <extracomment>Why a pak of the game, or a file in it, can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips of the preview square and the list&apos;s entries, the 3D view&apos;s note, and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak. End record: the ZIP format&apos;s closing record.</extracomment>
        <translation>це не ZIP-архів (у нього немає завершального запису)</translation>
    </message>
    <message>
        <source>its directory lies outside the file</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;Its directory&quot;: the ZIP archive&apos;s list of its files.</extracomment>
        <translation>його каталог лежить поза файлом</translation>
    </message>
    <message>
        <source>its directory is cut short</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;Cut short&quot;: the file ends before its directory does.</extracomment>
        <translation>його каталог обрізаний</translation>
    </message>
    <message>
        <source>its bytes are damaged</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the file.</extracomment>
        <translation>його байти пошкоджені</translation>
    </message>
    <message>
        <source>it is larger than SV Rail Vevevoz reads</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. SV Rail Vevevoz is the program&apos;s name.</extracomment>
        <translation>він більший, ніж може прочитати SV Rail Vevevoz</translation>
    </message>
    <message>
        <source>it can&apos;t be read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak.</extracomment>
        <translation>його не вдається прочитати</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the pak&apos;s name, which is a folder or a device here.</extracomment>
        <translation>це не файл</translation>
    </message>
    <message>
        <source>it is a split or ZIP64 archive, which the game doesn&apos;t read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. A split archive spans several files; ZIP64 is the ZIP format&apos;s large-file extension.</extracomment>
        <translation>це архів із кількох частин або ZIP64, а гра такі не читає</translation>
    </message>
    <message>
        <source>it is a ZIP64 archive, which the game doesn&apos;t read</source>
        <extracomment>Why a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. ZIP64: the ZIP format&apos;s large-file extension.</extracomment>
        <translation>це архів ZIP64, а гра такі не читає</translation>
    </message>
    <message>
        <source>it is encrypted</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. &quot;It&quot;: the file.</extracomment>
        <translation>він зашифрований</translation>
    </message>
    <message>
        <source>it is compressed with method %1, which the game doesn&apos;t read</source>
        <extracomment>Why a file in a pak of the game can&apos;t be read: continues &quot;%1 can&apos;t be read: &quot; (lower case), shown in the main window&apos;s tool tips, the 3D view&apos;s note and the paint template&apos;s box; they size themselves. %1: the ZIP compression method&apos;s number (14, 93); the game reads stored and deflated files only.</extracomment>
        <translation>він стиснутий методом %1, якого гра не читає</translation>
    </message>
</context>
<context>
    <name>frmHowToMakeYourOwnSkin</name>
    <message>
        <source>the game folder is not known yet; it is once you have applied a skin.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. Continues a sentence after a colon: begin in lower case where your language does.</extracomment>
        <translation>папка гри ще невідома; вона стане відома, щойно ви застосуєте скін.</translation>
    </message>
    <message>
        <source>this game&apos;s railgun wears no %1 texture, so a skin package changes nothing on it.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. %1: the texture&apos;s name, models/weapons2/railgun/railgun1. Continues a sentence: lower case where your language does.</extracomment>
        <translation>рейлган цієї гри не має текстури %1, тож пакет скіна нічого на ньому не змінює.</translation>
    </message>
    <message>
        <source>the game&apos;s paks hold no picture for the railgun&apos;s %1 texture.</source>
        <extracomment>Guide window, paint template&apos;s message box: the reason the template has no outline, after &quot;... (%1 x %2): &quot; (lower case, it continues that sentence); the box sizes itself. %1: the texture&apos;s name. &apos;Paks&apos;: the game&apos;s .pk3 files.</extracomment>
        <translation>у паках гри немає зображення для текстури рейлгана %1.</translation>
    </message>
    <message>
        <source>The paint template is saved:

%1
%2

Its layers, bottom first:
%3

Paint your skin on a layer of your own between them, hide the outline, and save the picture as a baseline JPEG; &quot;Add pictures&quot; puts it in your skins folder.</source>
        <extracomment>Message box (information icon, OK) after the paint template is saved; the box sizes itself. %1: the .psd&apos;s path; %2: the flat .png&apos;s path; %3: the layers&apos; names, one a line. &quot;Add pictures&quot; names the guide&apos;s button: use its translated label, quoted as your language quotes.</extracomment>
        <translation>Шаблон скіна збережено:

%1
%2

Його шари, знизу вгору:
%3

Малюйте скін на власному шарі між ними, приховайте контур і збережіть зображення як baseline JPEG; кнопка «Додати зображення» покладе його в папку скінів.</translation>
    </message>
    <message>
        <source>

It has no outline of the model, and its texture is the one SV Rail Vevevoz has (%1 x %2): %3</source>
        <extracomment>Message box after the paint template is saved: added to its text when the game&apos;s model could not be used; the box sizes itself. Joined to the end of the message above: keep the blank line at the start. %1 x %2: the texture&apos;s size in pixels; %3: why, one of the guide&apos;s &apos;no outline&apos; reasons (lower case) or a sentence of GameModel&apos;s.</extracomment>
        <translation>

У ньому немає контуру моделі, а текстура — та, що має SV Rail Vevevoz (%1 x %2): %3</translation>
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
        <translation>Додано до папки скінів %1:

%2

Список скінів покаже їх, коли ви закриєте цей посібник.</translation>
    </message>
    <message>
        <source>

The game scales a picture whose sides are not powers of two (256, 512, 1024, ...) when it loads it: %1.</source>
        <extracomment>Add pictures&apos; message box: added to its text when some pictures&apos; sides are no powers of two; the box sizes itself. Joined to the end of the message above: keep the blank line at the start. %1: the pictures, &quot;name (w x h)&quot; joined by the list separator.</extracomment>
        <translation>

Гра під час завантаження масштабує зображення, сторони якого не є степенями двійки (256, 512, 1024, ...): %1.</translation>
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
        <translation>Не додано:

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
        <translation>Як зробити свій скін</translation>
    </message>
    <message>
        <source>1. First you need, the original railgun skin.</source>
        <extracomment>Guide window: point 1, label Label2 (left of the picture of the railgun&apos;s texture); wraps inside its own box of 201 x 21 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. One line only: the picture of the texture stands right of it.</extracomment>
        <translation>1. Спочатку: рідний скін рейлгана.</translation>
    </message>
    <message>
        <source>2. You need a good painting progam that can uses layers (Photoshop, Paint Shop Pro, ...)</source>
        <extracomment>Guide window: point 2, label Label4; wraps inside its own box of 225 x 29 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. Keep the programs&apos; names.</extracomment>
        <translation>2. Потрібен добрий графічний редактор із шарами (Photoshop, Paint Shop Pro, ...)</translation>
    </message>
    <message>
        <source>3. On your right you see the original skin of the railgun, as you can see all parts are mixed up ;-) That&apos;s because the railgun is in fact a wireframe with the skin. Before you can start, you have to know where each part belongs.</source>
        <extracomment>Guide window: point 3, label Label5 (left of the picture of the railgun&apos;s texture); wraps inside its own box of 225 x 69 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. The picture right of the text is the game&apos;s railgun texture, its parts laid out flat. Keep the smiley.</extracomment>
        <translation>3. Праворуч — оригінальний скін рейлгана. Як бачите, усі деталі переплутані ;-) Це тому, що рейлган — це каркасна модель, на яку натягнуто скін. Перш ніж почати, треба знати, де яка деталь.</translation>
    </message>
    <message>
        <source>4. Ofcourse you need a good idea ;-)</source>
        <extracomment>Guide window: point 4, label Label6; wraps inside its own box of 353 x 17 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players.</extracomment>
        <translation>4. Ну і, звісно, потрібна гарна ідея ;-)</translation>
    </message>
    <message>
        <source>5. A little bit of knolegde of these programs is always usefull, but not necesairy</source>
        <extracomment>Guide window: point 5, label Label7; wraps inside its own box of 353 x 33 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. &apos;These programs&apos;: the painting programs of point 2.</extracomment>
        <translation>5. Трохи знатися на цих програмах завжди корисно, але не обов’язково</translation>
    </message>
    <message>
        <source>6. When you have finished your skin, you have to save it as an jpg-file in the SV Skin folder. But here commes the tricky part, don&apos;t save it as an progressive jpg but as a baseline jpg. (because Quake 3 can not handle progressive jpg&apos;s, and will shut down with an console error.)</source>
        <extracomment>Guide window: point 6, label Label8; wraps inside its own box of 353 x 57 px at scale 1 (Liberation Sans 11 px). The guide&apos;s own text: the English keeps the original&apos;s spelling mistakes as they stand; translate its meaning in correct spelling, in the friendly tone of a player writing for players. &apos;SV Skin folder&apos;: the skins folder (the tool&apos;s list). &apos;Baseline&apos; and &apos;progressive&apos; are the JPEG kinds as painting programs name them in their save dialogs: use the words of your language&apos;s GIMP/Photoshop, or keep the English ones.</extracomment>
        <translation>6. Готовий скін збережіть як jpg-файл у папці SV Skin. Але є підступ: зберігайте не прогресивний jpg, а baseline jpg (Quake 3 не вміє читати прогресивні jpg і вилітає з помилкою в консолі.)</translation>
    </message>
    <message>
        <source>Close</source>
        <extracomment>Guide window: label Label3, right of the close button CmdClose (hands back to the main window); one line of at most 57 px at scale 1 (Liberation Sans Bold 11 px). Closes the guide and brings the main window back.</extracomment>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Save a paint template of the game&apos;s railgun: its own texture and the model&apos;s
outline laid flat, as layers of a Photoshop file (GIMP, Krita, Paint Shop Pro
and Photoshop open it), with a flat PNG beside it.</source>
        <extracomment>Guide window: tool tip of the button CmdTemplate; a tool tip, broken by hand: each line at most 421 px (Liberation Sans 11 px). Three lines broken by hand. &apos;Laid flat&apos;: the 3D model&apos;s triangles unfolded onto the texture (its UV layout). &apos;A flat PNG&apos;: one picture of both layers merged.</extracomment>
        <translation>Зберегти шаблон скіна для рейлгана гри: його рідну текстуру
й розгорнутий контур моделі шарами файлу Photoshop (його відкривають
GIMP, Krita, Paint Shop Pro і Photoshop), а поруч — плаский PNG.</translation>
    </message>
    <message>
        <source>Paint template</source>
        <extracomment>Guide window: label LblTemplate, right of the button CmdTemplate; one line of at most 120 px at scale 1 (Liberation Sans Bold 11 px). Saves a template to paint a skin on: the game&apos;s railgun texture and the model&apos;s outline as layers of a .psd file. Use the skinners&apos; word in your language (template, modèle, Vorlage...).</extracomment>
        <translation>Шаблон скіна</translation>
    </message>
    <message>
        <source>Add pictures (JPEG, PNG, BMP, TGA, WebP, ...) to your skins folder as skins the game
can read. The list shows them once this guide is closed.</source>
        <extracomment>Guide window: tool tip of the button CmdAddPictures; a tool tip, broken by hand: each line at most 484 px (Liberation Sans 11 px). Two lines broken by hand. &apos;The list&apos;: the main window&apos;s skin list.</extracomment>
        <translation>Додати зображення (JPEG, PNG, BMP, TGA, WebP, ...) до папки скінів як скіни,
які прочитає гра. Список покаже їх, щойно ви закриєте цей посібник.</translation>
    </message>
    <message>
        <source>Add pictures</source>
        <extracomment>Guide window: label LblAddPictures, right of the button CmdAddPictures; one line of at most 120 px at scale 1 (Liberation Sans Bold 11 px). Copies pictures the player picks into the skins folder as JPEGs the game reads. The same words are quoted in the paint template&apos;s message box.</extracomment>
        <translation>Додати зображення</translation>
    </message>
    <message>
        <source>Save a paint template</source>
        <extracomment>Guide window: title of the save dialog of the Paint template button; the box sizes itself. The same name for the template as the button&apos;s label.</extracomment>
        <translation>Зберегти шаблон скіна</translation>
    </message>
    <message>
        <source>Railgun paint template.psd</source>
        <extracomment>Guide window: the file name the save dialog offers; the flat copy beside it takes the same name with .png; the box sizes itself. A file name the player keeps: end it in .psd and use none of /  : * ? &quot; &lt; &gt; |.</extracomment>
        <translation>Шаблон скіна рейлгана.psd</translation>
    </message>
    <message>
        <source>Photoshop image, with layers (*.psd)</source>
        <extracomment>Guide window: the save dialog&apos;s file type (the dialog shows the name without its brackets); the box sizes itself. Keep &quot; (*.psd)&quot; at the end exactly, ASCII brackets too: the dialog reads the extension from it.</extracomment>
        <translation>Зображення Photoshop із шарами (*.psd)</translation>
    </message>
    <message>
        <source>The paint template was not saved: %1</source>
        <extracomment>Message box (exclamation icon, OK) when the paint template can&apos;t be saved; the box sizes itself. %1: why (a sentence of SaveFile&apos;s or PsdFile&apos;s, beginning with the file&apos;s path).</extracomment>
        <translation>Шаблон скіна не збережено: %1</translation>
    </message>
    <message>
        <source>Add pictures as skins</source>
        <extracomment>Guide window: title of the open dialog of the Add pictures button; the box sizes itself.</extracomment>
        <translation>Додати зображення як скіни</translation>
    </message>
    <message>
        <source>Pictures (%1)</source>
        <extracomment>Guide window: the open dialog&apos;s first file type (the dialog shows the name without its brackets); the box sizes itself. %1: the patterns (*.bmp *.jpg ...). Keep &quot; (%1)&quot; at the end, in ASCII brackets.</extracomment>
        <translation>Зображення (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <extracomment>Guide window: the open dialog&apos;s second file type; the box sizes itself. Keep &quot; (*)&quot; at the end, in ASCII brackets.</extracomment>
        <translation>Усі файли (*)</translation>
    </message>
    <message>
        <source>The game&apos;s own railgun texture</source>
        <extracomment>The name, for assistive technology, of the picture beside the guide&apos;s text (a screen reader says it with &quot;image&quot;); not drawn.</extracomment>
        <translation>Стандартна текстура рейлгана</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <extracomment>The upper arrow&apos;s name for assistive technology (a screen reader says it with &quot;button&quot;); not drawn. Its Press action brings the text a page back towards its beginning.</extracomment>
        <translation>Прокрутити вгору</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <extracomment>The lower arrow&apos;s name for assistive technology (a screen reader says it with &quot;button&quot;); not drawn. Its Press action brings the text a page on towards its end.</extracomment>
        <translation>Прокрутити вниз</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Checking for missing files ...</source>
        <extracomment>Start-up check window frmMain: label LblvFileExists; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line of the installation check. Keep the &apos; ...&apos; ending as the other two lines have it.</extracomment>
        <translation>Перевірка наявності файлів ...</translation>
    </message>
    <message>
        <source>Checking files ...</source>
        <extracomment>Start-up check window frmMain: label LblFileSize; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line: the companion files&apos; sizes are being compared.</extracomment>
        <translation>Перевірка файлів ...</translation>
    </message>
    <message>
        <source>Loading ...</source>
        <extracomment>Start-up check window frmMain: label Label1; one line of at most 161 px at scale 1 (Liberation Sans 11 px). Progress line: the main window is being loaded.</extracomment>
        <translation>Завантаження ...</translation>
    </message>
    <message>
        <source>There are some files missing, please reinstall SV Rail Vevevoz</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when SVdata.dat, SVSkin1.dll or SVSkin2.dll is not beside the program; the program ends after it; the box sizes itself. The English has no full stop; end as your language&apos;s boxes usually do. SV Rail Vevevoz is the program&apos;s name: never translated.</extracomment>
        <translation>Бракує деяких файлів, перевстановіть SV Rail Vevevoz</translation>
    </message>
    <message>
        <source>Some files are corrupt, please reinstall SV Rail Vevevoz</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when a companion file has the wrong size; the program ends after it; the box sizes itself. &quot;Corrupt&quot;: a companion file of the wrong size (damaged or from another version).</extracomment>
        <translation>Деякі файли пошкоджено, перевстановіть SV Rail Vevevoz</translation>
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
        <translation>Стандартний рейлган</translation>
    </message>
    <message>
        <source>A skin doesn&apos;t show on this game&apos;s railgun.</source>
        <extracomment>A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 8 lines) when the game&apos;s railgun wears no skin texture (OpenArena&apos;s, a mod&apos;s).</extracomment>
        <translation>На рейлгані цієї гри скін не видно.</translation>
    </message>
    <message>
        <source>Reading the game&apos;s files ...</source>
        <extracomment>The preview square&apos;s tool tip while the game&apos;s files are read after a click (a tool tip sizes itself).</extracomment>
        <translation>Читання файлів гри ...</translation>
    </message>
    <message>
        <source>SV Vevevoz BETA</source>
        <extracomment>The main window&apos;s title: a borderless window, so it is seen in the taskbar and window switchers only. The original tool&apos;s own title: a name, kept as it is.</extracomment>
        <translation>SV Vevevoz BETA</translation>
    </message>
    <message>
        <source>Apply the skin</source>
        <extracomment>Main window: label Label1, left of the apply button CmdApply; one line of at most 105 px at scale 1 (Liberation Sans Bold 11 px). Caption of the button that writes the chosen skin into the game (PakSkin.pk3). An order to the tool, as short as a button&apos;s caption.</extracomment>
        <translation>Застосувати скін</translation>
    </message>
    <message>
        <source>How to make your own skin</source>
        <extracomment>Main window: label Label2, left of the help button CmdHelp, which opens the guide; one line of at most 157 px at scale 1 (Liberation Sans Bold 11 px). Opens the guide window on painting a skin of one&apos;s own.</extracomment>
        <translation>Як зробити свій скін</translation>
    </message>
    <message>
        <source>Quit SV Rail Vevevoz</source>
        <extracomment>Main window: label Label3, left of the close button CmdClose; one line of at most 119 px at scale 1 (Liberation Sans Bold 11 px). Ends the program. The program&apos;s name may give way to &apos;the program&apos; where it would not fit (it does not in most languages).</extracomment>
        <translation>Закрити програму</translation>
    </message>
    <message>
        <source>Skins folder: %1
Put skins of your own there; the list reads it when this window opens.</source>
        <extracomment>Main window: tool tip of the skin list FileList (below its entries); the box sizes itself. %1: the skins folder&apos;s path. Keep the path alone on the first line.</extracomment>
        <translation>Папка скінів: %1
Покладіть туди власні скіни; список читає її, коли відкривається це вікно.</translation>
    </message>
    <message>
        <source>The map &apos;Skins&apos; was not found, please reinstall SV Rail Vevevoz.</source>
        <extracomment>Message box (information icon, OK; title &quot;Storm Vault Rail Vevevoz&quot;) when the Skins folder can&apos;t be listed; the box sizes itself. &apos;Map&apos; is the original&apos;s Dutch-English for &apos;folder&apos;: say folder. Skins is the folder&apos;s name: keep it, quoted as your language quotes.</extracomment>
        <translation>Папку «Skins» не знайдено, перевстановіть SV Rail Vevevoz.</translation>
    </message>
    <message>
        <source>The skin is in PakSkin.pk3 now, but the game won&apos;t show it on your railgun:

%1

SV Rail Vevevoz changes nothing of that; keeping the other file out of the game is your choice.

%2</source>
        <extracomment>Message box (exclamation icon, OK) after an application when something of the game&apos;s stands in the skin&apos;s way; the box sizes itself. %1: what (the game&apos;s shader script or another pak, a sentence or two); %2: what pure servers do (a paragraph). Keep the blank lines.</extracomment>
        <translation>Скін тепер у PakSkin.pk3, але гра не покаже його на вашому рейлгані:

%1

SV Rail Vevevoz тут нічого не змінює; чи прибирати інший файл із гри, вирішувати вам.

%2</translation>
    </message>
    <message>
        <source>Your railgun wears the game&apos;s own skin now.</source>
        <extracomment>The tool tip of the list&apos;s entry with the green tick, the game&apos;s own railgun: its first line (a tool tip sizes itself; keep it about as long as the English).</extracomment>
        <translation>Зараз на вашому рейлгані стандартний скін гри.</translation>
    </message>
    <message>
        <source>Your railgun wears this skin now.</source>
        <extracomment>The tool tip of the skin with the green tick: its first line (about as long as the English).</extracomment>
        <translation>Зараз на вашому рейлгані цей скін.</translation>
    </message>
    <message>
        <source>PakSkin.pk3 holds this skin, but the game doesn&apos;t show it:</source>
        <extracomment>The tool tip of the skin with the green tick when something stands in its way: its first line; the lines after it say what (the game&apos;s shader script or another pak). About as long as the English.</extracomment>
        <translation>Цей скін є в PakSkin.pk3, але гра його не показує:</translation>
    </message>
    <message>
        <source>The railgun as the game itself ships it. Apply it to take
your skin off: PakSkin.pk3 leaves the game&apos;s Stormvault folder.</source>
        <extracomment>The tool tip of the list&apos;s first entry, the game&apos;s own railgun; a tool tip broken by hand: each line at most 350 px (Liberation Sans 11 px). Keep the line break; Stormvault and PakSkin.pk3 are names.</extracomment>
        <translation>Рейлган таким, яким його постачає гра. Застосуйте його, щоб
зняти свій скін: PakSkin.pk3 зникне з папки Stormvault гри.</translation>
    </message>
    <message>
        <source>No picture: the game folder is not known yet;
it is once you have applied a skin.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry when the registry names no game folder; a tool tip, broken by hand: each line at most 248 px (Liberation Sans 11 px). Two lines broken by hand. The game folder becomes known (and is recorded) at the first application of a skin.</extracomment>
        <translation>Немає зображення: папка гри ще невідома;
вона стане відома, щойно ви застосуєте скін.</translation>
    </message>
    <message>
        <source>No picture: %1</source>
        <extracomment>The tool tip of the list&apos;s entry &quot;Game&apos;s own railgun&quot; when the game&apos;s own texture can&apos;t be shown; a tool tip broken by hand, each line at most 375 px (Liberation Sans 11 px). %1: why, a sentence of the game&apos;s files that begins in lower case and has its own line break.</extracomment>
        <translation>Немає зображення: %1</translation>
    </message>
    <message>
        <source>The railgun&apos;s texture in %1</source>
        <extracomment>The name a refusal of the game&apos;s own texture gives it (&quot;The railgun&apos;s texture in pak0.pk3 is a progressive ... JPEG&quot;), in the same tool tip; %1: the pak&apos;s name.</extracomment>
        <translation>Текстура рейлгана в %1</translation>
    </message>
    <message>
        <source>No picture: the railgun&apos;s texture in %1 can&apos;t be read.</source>
        <extracomment>Main window: tool tip of the list&apos;s first entry when the texture in a pak can&apos;t be read; the box sizes itself. %1: the pak&apos;s file name (pak0.pk3).</extracomment>
        <translation>Немає зображення: не вдається прочитати текстуру рейлгана в %1.</translation>
    </message>
    <message>
        <source>The game won&apos;t show this skin on your railgun as it stands:
%1</source>
        <extracomment>The preview square&apos;s tool tip when something of the game&apos;s stands in the selected skin&apos;s way; a tool tip (it sizes itself). %1: what, on lines of its own. The line &quot;Click to see ...&quot; follows.</extracomment>
        <translation>У нинішньому вигляді гра не покаже цей скін на вашому рейлгані:
%1</translation>
    </message>
    <message>
        <source>This game&apos;s railgun wears no %1 texture (a mod or another game replaced the
model), so a skin package changes nothing on it: it looks as shown.
</source>
        <extracomment>Main window: 3D view&apos;s tool tip, put before the view&apos;s own tip (&quot;The skin on the game&apos;s own railgun. ...&quot;) when the game&apos;s railgun doesn&apos;t wear the skin&apos;s texture; a tool tip, broken by hand: each line at most 437 px (Liberation Sans 11 px). %1: the texture&apos;s name, models/weapons2/railgun/railgun1. Two lines broken by hand and a line break at the end, which joins the next tip: keep all three.</extracomment>
        <translation>Рейлган цієї гри не має текстури %1 (модель замінив мод
чи інша гра), тож пакет скіна нічого на ньому не змінює: він такий, як тут.
</translation>
    </message>
    <message>
        <source>The game&apos;s railgun can&apos;t be shown yet: the game folder is not known. It is once you have applied a skin.</source>
        <extracomment>Main window: tip at the pointer and tool tip of the preview square after a click, when the registry names no game folder; the box sizes itself. One line in English; the tip shows where the player clicked.</extracomment>
        <translation>Рейлган гри поки не можна показати: папка гри невідома. Вона стане відома, щойно ви застосуєте скін.</translation>
    </message>
    <message>
        <source>Choose a skin in the list first, then press this button to apply it.</source>
        <extracomment>Message box (information icon, OK) when the apply button is pressed with nothing chosen; the box sizes itself.</extracomment>
        <translation>Спершу виберіть скін у списку, а потім натисніть цю кнопку, щоб застосувати його.</translation>
    </message>
    <message>
        <source>Skins</source>
        <extracomment>The skin list&apos;s name for assistive technology (a screen reader says &quot;Skins, list&quot;); not drawn.</extracomment>
        <translation>Скіни</translation>
    </message>
    <message>
        <source>Skin preview</source>
        <extracomment>The preview square&apos;s name for assistive technology (a screen reader says it with &quot;image&quot;); not drawn. Its description is its tool tip.</extracomment>
        <translation>Попередній перегляд скіна</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s railgun</source>
        <extracomment>The 3D view&apos;s name for assistive technology (a screen reader says it with &quot;image&quot;); not drawn. Its description is its tool tip; its Press action shows the picture again.</extracomment>
        <translation>Скін на рейлгані гри</translation>
    </message>
    <message>
        <source>Click to see this skin on the game&apos;s own railgun, read from your game&apos;s files;
right-click to see it in your hands, as the game shows it (keys: Ctrl+T and Ctrl+F).</source>
        <extracomment>The preview square&apos;s tool tip while it shows the picture; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+T and Ctrl+F are the keys themselves: keep them.</extracomment>
        <translation>Клацніть, щоб побачити цей скін на стандартному рейлгані з файлів вашої гри;
праве клацання — у ваших руках, як у грі (клавіші: Ctrl+T і Ctrl+F).</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s own railgun. Drag to turn it, use the wheel to bring it nearer,
right-click to see it in your hands (Ctrl+F), click to see the picture again.</source>
        <extracomment>The 3D view&apos;s tool tip while the gun turns; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+F is the key itself: keep it.</extracomment>
        <translation>Скін на стандартному рейлгані. Тягніть мишею, щоб обертати, коліщатком — наблизити,
праве клацання — у ваших руках (Ctrl+F), клацання — знову зображення.</translation>
    </message>
    <message>
        <source>The skin on the game&apos;s own railgun in your hands, as the game shows it in first person.
Right-click to see it turning (Ctrl+T), click to see the picture again.</source>
        <extracomment>The 3D view&apos;s tool tip while it shows the gun in first person, as the game does; a tool tip broken by hand: each line at most 462 px (Liberation Sans 11 px). Keep the line break. Ctrl+T is the key itself: keep it.</extracomment>
        <translation>Скін на стандартному рейлгані у ваших руках, як гра показує його від першої особи.
Праве клацання — обертання (Ctrl+T), клацання — знову зображення.</translation>
    </message>
    <message>
        <source>The game shows this in place of your skin (the tool tip says why).</source>
        <extracomment>A note on the 3D view (white Liberation Sans Bold 11 px, centred, wrapped at 147 px, at most 4 lines, so the gun keeps its room) when another file of the game hides the skin: the view draws that file&apos;s picture, and its tool tip, which starts with the whole reason, names the file.</extracomment>
        <translation>Гра покаже це замість вашого скіна (чому — у підказці).</translation>
    </message>
</context>
<context>
    <name>rt</name>
    <message>
        <source>Invalid procedure call or argument</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Неприпустимий виклик процедури або аргумент</translation>
    </message>
    <message>
        <source>Overflow</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Переповнення</translation>
    </message>
    <message>
        <source>Subscript out of range</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Індекс поза допустимим діапазоном</translation>
    </message>
    <message>
        <source>Error in loading DLL</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Помилка завантаження DLL</translation>
    </message>
    <message>
        <source>Bad file name or number</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Неправильне ім’я або номер файлу</translation>
    </message>
    <message>
        <source>File not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Файл не знайдено</translation>
    </message>
    <message>
        <source>Device I/O error</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Помилка введення-виведення пристрою</translation>
    </message>
    <message>
        <source>File already exists</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Файл уже існує</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Доступ заборонено</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Помилка доступу до шляху/файлу</translation>
    </message>
    <message>
        <source>Path not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Шлях не знайдено</translation>
    </message>
    <message>
        <source>ActiveX component can&apos;t create object</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Компонент ActiveX не може створити об’єкт</translation>
    </message>
    <message>
        <source>Object doesn&apos;t support this property or method</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Об’єкт не підтримує цю властивість або метод</translation>
    </message>
    <message>
        <source>Specified DLL function not found</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Указану функцію DLL не знайдено</translation>
    </message>
    <message>
        <source>This key is already associated with an element of this collection</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Цей ключ уже пов’язаний з елементом цієї колекції</translation>
    </message>
    <message>
        <source>Invalid picture</source>
        <extracomment>A run-time error, after its number in a message box (&quot;53 File not found&quot;); the box sizes itself.</extracomment>
        <translation>Неприпустиме зображення</translation>
    </message>
    <message>
        <source>Application-defined or object-defined error</source>
        <extracomment>A run-time error of a number of the program&apos;s own, after the number in a message box.</extracomment>
        <translation>Помилка, визначена застосунком або об’єктом</translation>
    </message>
    <message>
        <source>Error in loading DLL %1</source>
        <extracomment>After the error&apos;s number in a message box; %1 is the library&apos;s file name (SVSkin1.dll).</extracomment>
        <translation>Помилка завантаження DLL %1</translation>
    </message>
    <message>
        <source>Specified DLL function not found: %1 in %2</source>
        <extracomment>After the error&apos;s number in a message box; %1 is the function&apos;s name, %2 the library&apos;s file.</extracomment>
        <translation>Указану функцію DLL не знайдено: %1 у %2</translation>
    </message>
    <message>
        <source>%1 is missing from the program folder %2.</source>
        <extracomment>Why the 3D view can&apos;t be shown: the preview&apos;s tool tip and a tip at the pointer (sizes itself); %1 is the module&apos;s file (svrail-view.so), %2 the program folder.</extracomment>
        <translation>%1 немає в папці програми %2.</translation>
    </message>
    <message>
        <source>%1 could not be loaded from %2: %3.</source>
        <extracomment>Why the 3D view can&apos;t be shown (tool tip, sizes itself); %1 the module&apos;s file, %2 the program folder, %3 the system&apos;s reason (English).</extracomment>
        <translation>Не вдалося завантажити %1 з %2: %3.</translation>
    </message>
    <message>
        <source>%1 in %2 is not the module the program expects: it has no entry point %3.</source>
        <extracomment>Why the 3D view can&apos;t be shown (tool tip, sizes itself); %1 the module&apos;s file, %2 the program folder, %3 the name of the function it lacks.</extracomment>
        <translation>%1 у %2 — не той модуль, на який очікує програма: у ньому немає точки входу %3.</translation>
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
        <translation>Використання:
  svreg query KEY [/v NAME | /ve] [/s]
  svreg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]
  svreg delete KEY [/v NAME | /ve | /va] [/f]
  svreg find [/set N]    список знайдених папок Quake III Arena; /set N записує N-ну
KEY починається з HKLM, HKCU, HKCR, HKU або HKCC (або довгих назв), наприклад
  svreg add &quot;HKLM\SOFTWARE\Id\Quake III Arena&quot; /v INSTALLPATH /d &quot;Z:\home\me\quake3&quot;
</translation>
    </message>
    <message>
        <source>Invalid key name: &quot;%1&quot; does not begin with HKLM, HKCU, HKCR, HKU or HKCC.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key as given.</extracomment>
        <translation>Неправильна назва розділу: &quot;%1&quot; не починається з HKLM, HKCU, HKCR, HKU або HKCC.</translation>
    </message>
    <message>
        <source>Invalid syntax: give an operation (query, add or delete); see svreg /?.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep query, add, delete and svreg /? as they are.</extracomment>
        <translation>Неправильний синтаксис: укажіть операцію (query, add або delete); див. svreg /?.</translation>
    </message>
    <message>
        <source>Invalid syntax: unknown operation &quot;%1&quot;; see svreg /?.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the word given.</extracomment>
        <translation>Неправильний синтаксис: невідома операція &quot;%1&quot;; див. svreg /?.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 needs a key.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the operation (query, add, delete).</extracomment>
        <translation>Неправильний синтаксис: для %1 потрібен розділ.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 needs a value.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch (/v, /t, /d).</extracomment>
        <translation>Неправильний синтаксис: для %1 потрібне значення.</translation>
    </message>
    <message>
        <source>Invalid syntax: %1 given twice, or with another value switch.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch (/v, /ve, /va, /t, /d).</extracomment>
        <translation>Неправильний синтаксис: %1 указано двічі або разом з іншим ключем значення.</translation>
    </message>
    <message>
        <source>Invalid syntax: &quot;%1&quot; is not an option of %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the switch given, %2 the operation.</extracomment>
        <translation>Неправильний синтаксис: у %2 немає ключа &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Invalid type &quot;%1&quot;: use REG_SZ, REG_DWORD or REG_BINARY.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the type given.</extracomment>
        <translation>Неправильний тип &quot;%1&quot;: використовуйте REG_SZ, REG_DWORD або REG_BINARY.</translation>
    </message>
    <message>
        <source>Can&apos;t list the sub keys of %1: %2</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key, %2 the registry&apos;s reason.</extracomment>
        <translation>Не вдається перелічити підрозділи розділу %1: %2</translation>
    </message>
    <message>
        <source>Can&apos;t list the values of %1: %2</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the key, %2 the registry&apos;s reason.</extracomment>
        <translation>Не вдається перелічити параметри розділу %1: %2</translation>
    </message>
    <message>
        <source>The system was unable to find the specified registry key or value.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, as Windows&apos; reg says it.</extracomment>
        <translation>Не вдається знайти вказаний розділ або параметр у реєстрі.</translation>
    </message>
    <message>
        <source>(Default)</source>
        <extracomment>svreg query: the name shown for a key&apos;s default value, as Windows&apos; reg shows it.</extracomment>
        <translation>(за замовчуванням)</translation>
    </message>
    <message>
        <source>Invalid REG_DWORD data &quot;%1&quot;: give a number from 0 to 4294967295, or 0x and hex digits.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the data given.</extracomment>
        <translation>Неправильні дані REG_DWORD &quot;%1&quot;: укажіть число від 0 до 4294967295 або 0x і шістнадцяткові цифри.</translation>
    </message>
    <message>
        <source>Invalid REG_BINARY data &quot;%1&quot;: give pairs of hex digits.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the data given.</extracomment>
        <translation>Неправильні дані REG_BINARY &quot;%1&quot;: укажіть пари шістнадцяткових цифр.</translation>
    </message>
    <message>
        <source>Can&apos;t create the key</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>Не вдається створити розділ</translation>
    </message>
    <message>
        <source>The value %1 exists; add /f to overwrite it.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the value&apos;s name.</extracomment>
        <translation>Параметр %1 уже є; додайте /f, щоб перезаписати його.</translation>
    </message>
    <message>
        <source>Can&apos;t write the value</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>Не вдається записати параметр</translation>
    </message>
    <message>
        <source>The value %1 was not stored as given; it reads back as %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the value&apos;s name, %2 its type and data as read back, or &quot;nothing&quot;.</extracomment>
        <translation>Параметр %1 збережено не так, як указано; під час читання виходить %2.</translation>
    </message>
    <message>
        <source>nothing</source>
        <extracomment>What a value reads back as when there is none (%2 of &quot;The value %1 was not stored as given; it reads back as %2.&quot;).</extracomment>
        <translation>нічого</translation>
    </message>
    <message>
        <source>Can&apos;t delete %1</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason; %1 is a key or a value&apos;s name.</extracomment>
        <translation>Не вдається видалити %1</translation>
    </message>
    <message>
        <source>A root key can&apos;t be deleted.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;.</extracomment>
        <translation>Кореневий розділ видалити не можна.</translation>
    </message>
    <message>
        <source>Deleting asks for confirmation; add /f to delete.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep /f.</extracomment>
        <translation>Видалення потребує підтвердження; додайте /f, щоб видалити.</translation>
    </message>
    <message>
        <source>Can&apos;t delete the value</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;, then &quot;: &quot; and the registry&apos;s reason.</extracomment>
        <translation>Не вдається видалити параметр</translation>
    </message>
    <message>
        <source>The operation completed successfully.
</source>
        <extracomment>svreg&apos;s last line in a terminal after a change that worked, as Windows&apos; reg prints it.</extracomment>
        <translation>Операцію успішно завершено.
</translation>
    </message>
    <message>
        <source>Invalid syntax: use svreg find, or svreg find /set N with N from 1.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; keep the command words and N.</extracomment>
        <translation>Неправильний синтаксис: використовуйте svreg find або svreg find /set N, де N від 1.</translation>
    </message>
    <message>
        <source>No folder of Quake III Arena with a Stormvault folder was found; record it with svreg add.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;.</extracomment>
        <translation>Папку Quake III Arena з папкою Stormvault не знайдено; запишіть її за допомогою svreg add.</translation>
    </message>
    <message>
        <source>There is no folder %1: svreg find lists %2.</source>
        <extracomment>svreg&apos;s error line in a terminal, after &quot;ERROR: &quot;; %1 is the number asked for, %2 how many are listed.</extracomment>
        <translation>Папки з номером %1 немає: svreg find показує %2.</translation>
    </message>
    <message>
        <source>ERROR: %s
</source>
        <extracomment>svreg&apos;s error line in a terminal: %s is the reason; keep it and the line break.</extracomment>
        <translation>ПОМИЛКА: %s
</translation>
    </message>
</context>
</TS>
