#pragma once

#include <QObject>
#include <QString>
#include <QtTest>

// The child of this type and object name. A missing one fails the running test and gives
// a stand-in of that type (a concrete one), owned by the parent, so that the test stops at
// its next check instead of crashing.
template <typename T> T *Enfant(QObject *parent, const QString &nom) {
    if (T *enfant = parent->findChild<T *>(nom))
        return enfant;
    QTest::qFail(qPrintable(QStringLiteral("aucun enfant nommé ") + nom), __FILE__, __LINE__);
    auto *remplacant = new T;
    remplacant->QObject::setParent(parent);
    return remplacant;
}
