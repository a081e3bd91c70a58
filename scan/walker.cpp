#include "scan/walker.h"

BilanAjout AjoutSource(Catalogue &, Contexte &, const OptionsAjout &) { return {}; }
