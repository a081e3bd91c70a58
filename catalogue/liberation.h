#pragma once

#include <QHash>
#include <QList>

// Freeing millions of elements at once stops the caller for as long as it took to make
// them. These free a large container a slice at a time: each call frees elements until
// finie() says the slice is used up, and returns true once the container is empty. A
// container that another holder still shares is only let go: freeing it is not ours.
template <typename T, typename Fin> bool LibererParTranche(QList<T> &liste, Fin finie) {
    if (liste.isDetached()) {
        while (!liste.isEmpty()) {
            liste.removeLast();
            if (finie())
                return liste.isEmpty();
        }
    }
    liste = QList<T>();
    return true;
}

template <typename K, typename V, typename Fin>
bool LibererParTranche(QHash<K, V> &table, Fin finie) {
    if (table.isDetached()) {
        for (auto it = table.begin(); it != table.end();) {
            it = table.erase(it);
            if (finie())
                return table.isEmpty();
        }
    }
    table = QHash<K, V>();
    return true;
}
