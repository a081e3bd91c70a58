#!/usr/bin/env python3
"""Reads an exported file back with Python's own parsers and prints what it holds as JSON.

analyser.py csv FILE: the rows, as csv.reader gives them (";" between fields).
analyser.py html FILE: the headings, the table rows, the links and the elements that a
self-contained page must not have; fails when an element is closed out of order.
"""
import csv
import json
import sys
from html.parser import HTMLParser

VIDES = {"meta", "br", "hr", "img", "link", "input", "col", "wbr"}


class Lecteur(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pile = []
        self.titres = {"title": [], "h1": [], "h2": [], "h3": []}
        self.lignes = []
        self.liens = []
        self.externes = []
        self.texte = None
        self.ligne = None
        self.erreurs = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag not in VIDES:
            self.pile.append(tag)
        if tag in ("script", "iframe", "object", "embed", "img", "link"):
            self.externes.append(tag)
        for nom in ("src", "href"):
            valeur = attrs.get(nom)
            if valeur is not None:
                (self.liens if valeur.startswith("#") else self.externes).append(valeur)
        if tag in self.titres or tag in ("td", "th"):
            self.texte = []
        if tag == "tr":
            self.ligne = []

    def handle_endtag(self, tag):
        if tag in VIDES:
            return
        if not self.pile or self.pile[-1] != tag:
            self.erreurs.append("</%s> ferme %s" % (tag, self.pile[-1:] or "rien"))
        else:
            self.pile.pop()
        if tag in self.titres and self.texte is not None:
            self.titres[tag].append("".join(self.texte))
            self.texte = None
        if tag in ("td", "th") and self.texte is not None and self.ligne is not None:
            self.ligne.append("".join(self.texte))
            self.texte = None
        if tag == "tr" and self.ligne is not None:
            self.lignes.append(self.ligne)
            self.ligne = None

    def handle_data(self, data):
        if self.texte is not None:
            self.texte.append(data)


def main():
    genre, chemin = sys.argv[1], sys.argv[2]
    if genre == "csv":
        with open(chemin, newline="", encoding="utf-8-sig") as f:
            json.dump(list(csv.reader(f, delimiter=";", strict=True)), sys.stdout)
        return
    with open(chemin, encoding="utf-8") as f:
        lecteur = Lecteur()
        lecteur.feed(f.read())
        lecteur.close()
    if lecteur.pile:
        lecteur.erreurs.append("non fermés : %s" % lecteur.pile)
    resultat = dict(lecteur.titres)
    resultat.update(lignes=lecteur.lignes, liens=lecteur.liens, externes=lecteur.externes,
                    erreurs=lecteur.erreurs)
    json.dump(resultat, sys.stdout)


if __name__ == "__main__":
    main()
