#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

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
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, limite] {
        if (caja->toPlainText().size() > limite) {
            QTextCursor cursor = caja->textCursor();
            caja->setPlainText(caja->toPlainText().left(limite));
            cursor.movePosition(QTextCursor::End);
            caja->setTextCursor(cursor);
        }
    });
    return caja;
}
