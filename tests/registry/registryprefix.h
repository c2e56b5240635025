// A fresh prefix holding the registry fixtures (files as Wine writes them) for one test.
#pragma once
#include "fixtures/prefixfixture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// Copies the registry fixture files into a newly made prefix on construction, system.reg from the
// folder of the chosen architecture and user.reg from the one shared by both. With Empty nothing
// is copied, and isValid then depends on the prefix alone. Ask isValid before using the paths,
// since a failed copy is reported nowhere else.
class RegistryPrefix {
public:
    enum Arch { Win32, Win64, Empty };

    explicit RegistryPrefix(Arch arch = Win32) : m_fixture(std::make_unique<PrefixFixture>()) {
        const QString dir = QStringLiteral(SVRAIL_SOURCE_DIR "/tests/fixtures/registry/");
        if (arch == Empty) return;
        m_ok = PrefixFixture::writeFile(systemReg(), read(dir + (arch == Win64 ? "win64" : "win32") + "/system.reg")) &&
               PrefixFixture::writeFile(userReg(), read(dir + "user.reg"));
    }

    bool isValid() const { return m_fixture->isValid() && m_ok; }
    QString prefix() const { return m_fixture->prefix(); }
    QString systemReg() const { return prefix() + "/system.reg"; }
    QString userReg() const { return prefix() + "/user.reg"; }

    static QByteArray read(const QString& path) { return PrefixFixture::readFile(path); }
    static QList<QByteArray> lines(const QString& path) { return read(path).split('\n'); }

private:
    std::unique_ptr<PrefixFixture> m_fixture;
    bool m_ok = true;
};
