#include "catalogue/contexte.h"

Contexte::Contexte() {
    tranche_.start();
}

void Contexte::ceder() {
    traiterEvenements();
    tranche_.restart();
}
