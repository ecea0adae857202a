// TForm1: the snippets of the menu "Вставить".
#include "ui/Unit1.h"

// Each of these TForm1 click handlers has an empty body, so a call returns at once and changes
// nothing.
void TForm1::MenuItem44Click() {}
void TForm1::MenuItem47Click() {}
void TForm1::MenuItem45Click() {}
void TForm1::MenuItem46Click() {}
void TForm1::MenuItem48Click() {}
void TForm1::MenuItem49Click() {}
void TForm1::MenuItem50Click() {}
void TForm1::MenuItem51Click() {}
void TForm1::MenuItem52Click() {}
void TForm1::MenuItem53Click() {}
