#pragma once
// TForm6, the author window "Автор".
//
// | name     | what it is | what it does |
// |----------|------------|--------------|
// (filled by the author window's own code)

#include "ui/ActivatingDialog.h"

class TForm6 : public Ui::ActivatingDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent);

    void FormActivate() override;
};
