// frmMain: the start-up window. Its load step checks the installation and hands over to the main
// window; it unloads itself on every path, so it is never on screen.
#pragma once
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmMain : public rt::Form {
    Q_OBJECT
public:
    frmMain();

    rt::Label* LblvFileExists;
    rt::Image* ImgFileExists;
    rt::Label* LblFileSize;
    rt::Image* ImgFileSize;
    rt::Label* Label1;
    rt::Image* ImgOK;

    // True when a directory search for strPath yields an ordinary file (hidden and system files and
    // folders are passed over).
    bool FileExists(const QString& strPath);
    // "0" for an empty path, else the file's length in bytes in decimal. Raises error 53 when there
    // is no such file.
    QString FileSize(const QString& File);

protected:
    void Form_Load() override;
};
