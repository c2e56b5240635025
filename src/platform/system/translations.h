// The player's language: the program's translation and Qt's own, chosen from the system's languages
// and installed before the first window or message. Qt Core only.
#pragma once
#include <QString>
#include <QStringList>

namespace rt {

// The language of `spoken` (names as the translation files end: "de", "pt_BR", "zh_CN") that the
// player reads first among `uiLanguages` (QLocale::uiLanguages(): "de-DE", "pt-BR", "zh-Hans-CN",
// ...); the empty text, English, when an English one comes first or none is spoken. A language is
// taken by its territory where the tool speaks that territory's (pt-BR) and else by the language alone
// (de-AT is German, pt-PT Brazilian Portuguese); Chinese in traditional letters (zh-Hant, Taiwan, Hong
// Kong, Macau) is not the simplified Chinese of zh_CN, and stays English.
QString chooseLanguage(const QStringList& uiLanguages, const QStringList& spoken);

// The languages the program's translations are carried for (":/i18n/svrail_<lang>.qm").
QStringList spokenLanguages();

// Installs, for the language chosen from the system's languages (QLocale::system().uiLanguages(),
// which follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG), the program's translation and, with
// `qtToo`, Qt's own (qtbase_<lang>.qm: its buttons, file dialog and input box) from Qt's translations
// folder (QLibraryInfo: the system's, or the portable folder's translations/ through its qt.conf).
// Call it once, after the application object is made and before any text is shown. The language
// installed ("de"), or the empty text for English.
QString installTranslations(bool qtToo);

}  // namespace rt
