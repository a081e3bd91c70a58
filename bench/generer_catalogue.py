#!/usr/bin/env python3
"""Writes a synthetic catalogue file (.ctn) for the benchmarks.

Usage: generer_catalogue.py OUT.ctn [--fichiers N] [--dossiers M] [--sources S] [--texte OUT.txt]

Folders are listed breadth-first under S sources, records follow folder by folder, as the
walker writes them. --texte also writes the unpacked catalogue text.
"""
import argparse
import random
import struct
import zlib

NOMS = ["photo", "Document", "musique_été", "rapport", "IMG", "vacances", "lisezmoi", "facture"]
EXTS = [".jpg", ".txt", ".mp3", ".pdf", ".png", ".doc", ".exe", ".ctn"]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("sortie")
    p.add_argument("--fichiers", type=int, default=1_000_000)
    p.add_argument("--dossiers", type=int, default=50_000)
    p.add_argument("--sources", type=int, default=2)
    p.add_argument("--texte")
    a = p.parse_args()
    rnd = random.Random(42)

    # Breadth-first folder keys: (key, text, parent key or None).
    dossiers = []
    file = []
    for s in range(a.sources):
        nom = f"Disque{s + 1}"
        cle = f"{nom} : /media/disque{s + 1}"
        dossiers.append((cle, nom, None))
        file.append(cle)
    i = 0
    while len(dossiers) < a.dossiers:
        parent = file[i]
        i += 1
        for k in range(rnd.randint(3, 12)):
            if len(dossiers) >= a.dossiers:
                break
            texte = f"Dossier {len(dossiers):05d}"
            cle = f"{parent}/{texte}"
            dossiers.append((cle, texte, parent))
            file.append(cle)

    lignes = ["Cartulane 1.1"]
    for cle, texte, parent in dossiers:
        lignes.append(f"{cle}*{texte}*[Racine]" if parent is None else f"{cle}*{texte}")
    lignes.append("[Fichiers]")
    par_dossier = a.fichiers // len(dossiers)
    reste = a.fichiers - par_dossier * len(dossiers)
    n = 0
    for j, (cle, _, _) in enumerate(dossiers):
        for _ in range(par_dossier + (1 if j < reste else 0)):
            octets = rnd.randint(0, 50_000_000)
            centiemes = octets * 100 // 1024
            entier, dec = divmod(centiemes, 100)
            taille = f"{entier:,}".replace(",", " ") + f",{dec:02d}"
            date = f"{rnd.randint(1, 28):02d}/{rnd.randint(1, 12):02d}/{rnd.randint(1995, 2026)} " \
                   f"{rnd.randint(0, 23):02d}:{rnd.randint(0, 59):02d}:{rnd.randint(0, 59):02d}"
            nom = f"{rnd.choice(NOMS)}_{n:07d}{rnd.choice(EXTS)}"
            lignes.append(f"{cle}/{nom}*{taille}*{date}")
            n += 1
    texte = ("\r\n".join(lignes) + "\r\n").encode("cp1252")
    if a.texte:
        with open(a.texte, "wb") as f:
            f.write(texte)
    with open(a.sortie, "wb") as f:
        f.write(struct.pack("<i", len(texte)))
        f.write(zlib.compress(texte, 9))


if __name__ == "__main__":
    main()
