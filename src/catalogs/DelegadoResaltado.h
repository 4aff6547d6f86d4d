#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "core/ventanas/ResaltarFoco.h"

/// Paints the chosen cell of a search list light yellow, over the selection's colour.
class DelegadoResaltado : public QStyledItemDelegate
{
public:
    /// `resaltada` is the window's own index, read at each paint.
    DelegadoResaltado(const QPersistentModelIndex& resaltada, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_resaltada(resaltada)
    { }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (m_resaltada.isValid() && indice == m_resaltada) {
            opcion->backgroundBrush = QColor::fromRgb(ColorFoco);
            opcion->state &=
                ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
        }
    }

private:
    const QPersistentModelIndex& m_resaltada;
};
