#pragma once

#include <functional>

class Contexte;

// Runs work that may wait long on the disk on a thread of its own, so that a window never
// stops while a large file is written. Meanwhile the calling thread lets its events run
// through its context every few milliseconds and passes on, in their order, the status texts
// and progress that the work reports to the context it is given. That context runs no events
// and is never cancelled, so the work must not depend on either; while it runs, nothing else
// may change what it reads. Returns once the work has ended.
void ExecuterACote(Contexte &contexte, const std::function<void(Contexte &)> &travail);
