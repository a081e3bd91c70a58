#pragma once

#include "catalogue/textes.h"

#include <QString>
#include <QStringView>

// The comparisons of the search window: capital and small forms of a letter are equal
// (Unicode simple case folding, which keeps the UTF-16 length), accented and plain
// letters differ, and every character, "*" and "?" included, stands for itself.
class TexteReplie {
public:
    explicit TexteReplie(QStringView texte);

    // True when the text occurs somewhere in the name (always true for an empty text).
    bool contenuDans(QStringView nom) const;
    // True when the name as a whole equals the text.
    bool egalA(QStringView nom) const;
    // True when the whole name matches the text read as a pattern: "*" stands for any run
    // of characters, "?" for any one character.
    bool motifDe(QStringView nom) const;
    // True when the name begins with the text.
    bool debutDe(QStringView nom) const {
        return nom.size() >= replie_.size() && egalA(nom.left(replie_.size()));
    }

private:
    QString replie_;
};
