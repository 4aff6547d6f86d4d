#pragma once

#include <QString>
#include <QVariantList>

class ConjuntoDatos;

/// The column assignments of an insertion statement and the values they bind, in order.
struct CamposSet
{
    QString lista; // "`Codigo`=?,`Nombre`=?", to follow the statement's SET
    QVariantList valores;
};

/// Assignments that copy row `posicionOrigen` of `origen` (counting from 1) into the table
/// `destino` was opened on (only its columns count; `posicionDestino` is kept for callers): one
/// for each column of `destino`, in its order, that `origen` has under exactly the same name.
/// Dates are written "yyyy-MM-dd", dates and times "yyyy-MM-dd HH:mm:ss"; a text of variable
/// length goes cut to the size of a text target (500 characters when it has none) and as 0
/// into a target that is not text; anything else is written as text. A NULL value is left
/// out, so the target takes its default, and so is a date that does not convert. Empty when
/// `origen` has no rows or no such row, or no name matched.
CamposSet GenerarCamposSet(const ConjuntoDatos& origen, qsizetype posicionOrigen,
                           const ConjuntoDatos& destino, qsizetype posicionDestino);
