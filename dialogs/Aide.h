#pragma once

class Dialogues;

// Opens Aide/Aide.htm beside the program in the desktop's viewer; silent on failure.
void OuvrirAide(Dialogues &dialogues);
