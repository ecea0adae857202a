#pragma once
// Naming and placing the controls of a window the way its layout table
// gives them: the objectName that tests and the window header use, the
// designed geometry and the hint.

#include <QString>
#include <QWidget>

namespace Ui {

// Gives the object its name (plain ASCII, as every component name is).
template <class Object>
Object* Named(Object* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Names the widget and puts it at its designed place in its parent; a hint,
// when given, becomes its tooltip.
template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height,
              const QString& hint = QString())
{
    Named(widget, name);
    widget->setGeometry(left, top, width, height);
    if (!hint.isEmpty())
        widget->setToolTip(hint);
    return widget;
}

} // namespace Ui
