#pragma once

#include <QComboBox>
#include <QPlainTextEdit>

#include "catalogs/LimitesCajas.h"

// Boxes that the catalogue windows and their quick-registration dialogs build alike.

/// A list named `nombre`; an editable one never adds what is typed to its entries.
inline QComboBox* ListaCatalogo(QWidget* padre, const QString& nombre, bool editable)
{
    auto* caja = new QComboBox(padre);
    caja->setObjectName(nombre);
    caja->setEditable(editable);
    caja->setInsertPolicy(QComboBox::NoInsert);
    return caja;
}

/// A box of several lines that Tab leaves and that keeps at most `limite` characters, as a
/// one-line box with a maximum length would.
inline QPlainTextEdit* TextoLimitado(QWidget* padre, int limite)
{
    auto* caja = new QPlainTextEdit(padre);
    caja->setTabChangesFocus(true);
    LimitarTexto(caja, limite);
    return caja;
}
