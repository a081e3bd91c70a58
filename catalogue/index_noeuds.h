#pragma once

#include "catalogue/liberation.h"

#include <QHash>
#include <QString>
#include <array>

// Folder keys to node positions. The keys are spread over several hash tables by their
// hash: a table grows by rehashing every key it holds at once, and at half a million folders
// that stopped a reader for a tenth of a second; each table now grows on its own, by a
// fraction of that.
class IndexNoeuds {
public:
    static constexpr std::size_t kTables = 64;
    using Table = QHash<QString, qsizetype>;

    qsizetype value(const QString &cle, qsizetype defaut) const {
        return table(cle).value(cle, defaut);
    }
    void insert(const QString &cle, qsizetype i) { table(cle).insert(cle, i); }
    // Adds the key at position i unless it is there already; false then. One lookup.
    bool ajouter(const QString &cle, qsizetype i) {
        Table &t = table(cle);
        const qsizetype avant = t.size();
        qsizetype &entree = t[cle];
        if (t.size() == avant)
            return false;
        entree = i;
        return true;
    }
    void reserve(qsizetype n) {
        for (Table &t : tables_)
            t.reserve(n / qsizetype(kTables) + 1);
    }
    void clear() {
        for (Table &t : tables_)
            t.clear();
    }
    void swap(IndexNoeuds &autre) noexcept { tables_.swap(autre.tables_); }

    // Frees the tables a slice at a time (see LibererParTranche).
    template <typename Fin> bool libererParTranche(Fin finie) {
        for (Table &t : tables_)
            if (!LibererParTranche(t, finie))
                return false;
        return true;
    }

private:
    static std::size_t numero(const QString &cle) {
        // A seed of its own, so that the tables' own buckets do not follow the choice.
        return qHash(cle, std::size_t(0x9e3779b97f4a7c15ULL)) % kTables;
    }
    const Table &table(const QString &cle) const { return tables_[numero(cle)]; }
    Table &table(const QString &cle) { return tables_[numero(cle)]; }

    std::array<Table, kTables> tables_;
};

template <typename Fin> bool LibererParTranche(IndexNoeuds &index, Fin finie) {
    return index.libererParTranche(finie);
}
