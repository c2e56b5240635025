// Late-bound objects made by programmatic name, and the scripting run time's file system object.
#pragma once
#include <QString>
#include <QVariant>
#include <memory>

namespace rt {

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    // Calls a member by name (without regard to case). Error 438 when the object has no such member.
    virtual QVariant CallByName(const QString& member, const QVariantList& args) = 0;
};

// Makes an object by its programmatic name; error 429 "ActiveX component can't create object" for an
// unknown name. Known: "Scripting.FileSystemObject".
std::unique_ptr<AutomationObject> CreateObject(const QString& progId);

class FileSystemObject : public AutomationObject {
public:
    // Deletes the folder and everything in it. Without `force` a read-only file inside fails with
    // error 70 "Permission denied" and the deletion stops there; a missing folder is error 76.
    void DeleteFolder(const QString& folderSpec, bool force = false);
    // Members: "DeleteFolder" (folder[, force]).
    QVariant CallByName(const QString& member, const QVariantList& args) override;
};

}  // namespace rt
