#pragma once

#include <QJsonDocument>
#include <QString>

// An exported file read back by Python's own csv and html.parser modules
// (support/analyser.py): the CSV rows as an array of arrays of strings; for a page, an
// object with "title", "h1", "h2", "h3" (texts), "lignes" (table rows), "liens" (links
// inside the page), "externes" (anything fetched from elsewhere) and "erreurs" (elements
// closed out of order). Fails the running test when the parser fails.
QJsonDocument AnalyserCsv(const QString &chemin);
QJsonDocument AnalyserHtml(const QString &chemin);
