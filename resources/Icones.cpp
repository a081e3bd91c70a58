#include "resources/Icones.h"

QIcon Icone(Image) { return QIcon(); }
QIcon ImageList1(int) { return QIcon(); }
QIcon ImageList2(int) { return QIcon(); }
