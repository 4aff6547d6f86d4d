/*
 * Each row structure is flattened into one list whose order has to match the statement's
 * placeholders, with the six tenders spliced in before `caja` by `Agregar`.
 */
#include "core/formapago/RegistroPago.h"

#include <QVariantList>

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

void Agregar(QVariantList& valores, const TendersPago& tenders)
{
    for (double importe : tenders)
        valores.append(importe);
}

} // namespace

TendersPago TendersDe(const std::array<double, 10>& importes)
{
    return {importes[0], importes[1], importes[2], importes[3], importes[9], importes[4]};
}

bool InsertarCobro(Conexion& conexion, const FilaCobro& fila)
{
    QVariantList valores{fila.folio, fila.fecha, fila.usuario, fila.cantidad, fila.nota};
    Agregar(valores, fila.tenders);
    valores.append(fila.caja);
    // Twelve values follow the DEFAULT first column: five fields, six tenders and `caja`.
    return conexion.Ejecutar(u"INSERT INTO cobro VALUES (DEFAULT,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                             valores);
}

bool InsertarPago(Conexion& conexion, const FilaPago& fila)
{
    QVariantList valores{fila.folio, fila.fecha,       fila.usuario, fila.cantidad,
                         fila.nota,  fila.descripcion, fila.tipo};
    Agregar(valores, fila.tenders);
    valores.append(fila.caja);
    // The id is held as text and bound as a number; text that is not a number binds 0.
    valores.append(fila.idCorteCaja.toLongLong());
    return conexion.Ejecutar(u"INSERT INTO pago VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s, valores);
}
