#include "dialogs/Aide.h"

void OuvrirAide(Dialogues &) {}
