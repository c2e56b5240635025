// The ordered collection with case-insensitive text keys.
#include "platform/system/collection.h"
#include "platform/system/error.h"

#include <algorithm>

namespace rt {

// Entries sit in one vector in the order added, and a key is found by scanning from the front, so
// lookups slow as the collection grows. The methods that take a key share this scan and so agree
// on which keys are equal. No match is the end iterator, which they test before using it.
std::vector<Collection::Entry>::const_iterator Collection::find(const QString& key) const {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&key](const Entry& e) { return QString::compare(e.key, key, Qt::CaseInsensitive) == 0; });
}

void Collection::Add(const QVariant& item, const QString& key) {
    // Keeps keys unique, an empty key included.
    if (find(key) != m_entries.end()) raise(err::KeyAlreadyAssociated);
    m_entries.push_back({key, item});
}

QVariant Collection::Item(const QString& key) const {
    const auto it = find(key);
    if (it == m_entries.end()) raise(err::InvalidProcedureCall);
    return it->item;
}

QVariant Collection::Item(int index) const {
    // With three entries, 1 to 3 pass and become 0 to 2.
    if (index < 1 || index > Count()) raise(err::SubscriptOutOfRange);
    return m_entries[size_t(index - 1)].item;
}

bool Collection::Contains(const QString& key) const { return find(key) != m_entries.end(); }

void Collection::Remove(const QString& key) {
    const auto it = find(key);
    if (it == m_entries.end()) raise(err::InvalidProcedureCall);
    // Later entries move down one index, and iterators to them become invalid.
    m_entries.erase(it);
}

}  // namespace rt
