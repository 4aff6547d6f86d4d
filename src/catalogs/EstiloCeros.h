#pragma once

#include <QProxyStyle>

/// Each character of a masked cost box reads "0" (a password echo under this style).
class EstiloCeros : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'0';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, opcion, widget, devuelto);
    }
};
