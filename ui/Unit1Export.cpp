// TForm1: the HTML export.
#include "ui/Unit1.h"

void TForm1::MenuItem31Click() {}
