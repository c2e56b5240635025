// An ordered collection of values with text keys that compare without regard to letter case.
#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace rt {

class Collection {
public:
    // Appends `item` under `key`. Error 457 when the key is already there (any letter case).
    void Add(const QVariant& item, const QString& key);
    // The item under `key`; error 5 when there is none.
    QVariant Item(const QString& key) const;
    // The item at 1-based `index`; error 9 when out of range.
    QVariant Item(int index) const;
    bool Contains(const QString& key) const;
    // Removes the item under `key`, the others keep their order; error 5 when there is none.
    void Remove(const QString& key);
    int Count() const { return int(m_entries.size()); }

    struct Entry {
        QString key;
        QVariant item;
    };
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry>::const_iterator find(const QString& key) const;
    std::vector<Entry> m_entries;
};

}  // namespace rt
