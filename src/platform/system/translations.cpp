// The player's language, and the translators of the program and of Qt.
#include "platform/system/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rt {

namespace {

// "pt-BR", "zh_Hans_CN", "de" as its language, script and territory; the script empty when none is given.
struct Tag {
    QString language, script, territory;
};

Tag parse(const QString& name) {
    const QStringList parts = QString(name).replace(QLatin1Char('-'), QLatin1Char('_')).split(QLatin1Char('_'));
    Tag tag{parts.value(0).toLower(), QString(), QString()};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4)
            tag.script = parts[i].toLower();
        else if (tag.territory.isEmpty())
            tag.territory = parts[i].toUpper();
    }
    return tag;
}

bool traditionalChinese(const Tag& tag) {
    return tag.language == QLatin1String("zh") &&
           (tag.script == QLatin1String("hant") || tag.territory == QLatin1String("TW") ||
            tag.territory == QLatin1String("HK") || tag.territory == QLatin1String("MO"));
}

}  // namespace

QString chooseLanguage(const QStringList& uiLanguages, const QStringList& spoken) {
    for (const QString& name : uiLanguages) {
        const Tag wanted = parse(name);
        if (wanted.language.isEmpty() || wanted.language == QLatin1String("c")) continue;
        if (wanted.language == QLatin1String("en")) return QString();
        if (traditionalChinese(wanted)) continue;
        QString sameLanguage;
        for (const QString& language : spoken) {
            const Tag have = parse(language);
            if (have.language != wanted.language) continue;
            if (!have.territory.isEmpty() && have.territory == wanted.territory) return language;
            if (have.territory.isEmpty() || sameLanguage.isEmpty()) sameLanguage = language;
        }
        if (!sameLanguage.isEmpty()) return sameLanguage;
    }
    return QString();
}

QStringList spokenLanguages() {
    QStringList languages;
    const QStringList files = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("svrail_*.qm")}, QDir::Files);
    for (const QString& file : files) languages << file.mid(7, file.size() - 7 - 3);
    return languages;
}

QString installTranslations(bool qtToo) {
    const QString language = chooseLanguage(QLocale::system().uiLanguages(), spokenLanguages());
    if (language.isEmpty()) return QString();
    // Owned by the application, which removes them when it goes.
    auto* program = new QTranslator(QCoreApplication::instance());
    if (!program->load(QStringLiteral(":/i18n/svrail_") + language + QStringLiteral(".qm"))) {
        delete program;
        return QString();
    }
    QCoreApplication::installTranslator(program);
    if (qtToo) {
        auto* qt = new QTranslator(QCoreApplication::instance());
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    return language;
}

}  // namespace rt
