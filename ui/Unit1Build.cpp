// TForm1: compiling and running, directly and through batch files.
#include "ui/Unit1.h"

void TForm1::SpeedButton1Click() {}
void TForm1::SpeedButton2Click() {}
void TForm1::SpeedButton7Click() {}
void TForm1::SpeedButton8Click() {}
void TForm1::SpeedButton11Click() {}
void TForm1::MenuItem12Click() { Stop(); }
void TForm1::Stop() {}
