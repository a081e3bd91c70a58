/*
 * Lets pending events run, then starts a fresh time slice.
 */
#include "catalogue/contexte.h"

void Contexte::ceder() {
    traiterEvenements();
    tranche_.recommencer();
}
