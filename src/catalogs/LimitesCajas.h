#pragma once

#include <utility>

#include <QList>
#include <QString>

class Conexion;
class QPlainTextEdit;
class QWidget;

/// A box that edits a text column, and the column.
using CajaDeColumna = std::pair<QWidget*, QString>;

/// Each box of `cajas` takes no more characters than its column of `tabla` holds (one-line
/// boxes, editable lists and boxes of several lines alike); a box already limited to fewer
/// keeps its limit. When the widths cannot be read the boxes stay as they are: the write
/// checks every value again.
void LimitarACajas(Conexion& conexion, const QString& tabla, const QList<CajaDeColumna>& cajas);

/// `caja`, of any of those kinds, takes at most `limite` characters, or fewer when it was
/// already limited to fewer.
void LimitarCaja(QWidget* caja, int limite);

/// A box of several lines keeps at most `limite` characters, as a one-line box with a maximum
/// length would: what goes beyond is dropped as it is typed or pasted.
void LimitarTexto(QPlainTextEdit* caja, int limite);
