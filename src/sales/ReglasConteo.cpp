/*
 * Turns the texts of the closing's boxes into amounts and back. `Revisar` sorts a text into empty,
 * number or neither; the sums count the last as 0, so a half-typed box does not stop them.
 */
#include "sales/ReglasConteo.h"

#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

const std::array<double, 11> ReglasConteo::Valores{1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5};
const std::array<QString, 11> ReglasConteo::Etiquetas{
    u"$ 1,000"_s, u"$ 500"_s, u"$ 200"_s, u"$ 100"_s, u"$ 50"_s, u"$ 20"_s,
    u"$ 10"_s,    u"$ 5"_s,   u"$ 2"_s,   u"$ 1"_s,   u"$ .50"_s};
const std::array<QString, 7> ReglasConteo::EtiquetasCaja{
    u"Efectivo:"_s,  u"Vale:"_s,  u"Tarjeta:"_s, u"Cheque:"_s,
    u"Depósitos:"_s, u"Dolar:"_s, u"Total:"_s};
const QString ReglasConteo::EtiquetaTipoCambio = u"Paridad:"_s;
const QString ReglasConteo::NoNumerico =
    u"Este Campo debe ser numérico, por favor ingrese un valor de número"_s;

namespace {
double Numero(const QString& texto)
{
    return LeerNumero(texto).value_or(0);
}
} // namespace

ReglasConteo::Cambio ReglasConteo::Revisar(const QString& texto)
{
    if (texto.isEmpty())
        return Cambio::Nada;
    return LeerNumero(texto) ? Cambio::Numero : Cambio::NoNumero;
}

double ReglasConteo::Efectivo(const std::array<QString, 11>& conteos)
{
    double efectivo = 0;
    // Box and face value share an index: 2 notes of 500 and 3 coins of 0.5 give 1001.5.
    for (size_t i = 0; i < conteos.size(); ++i)
        efectivo += Valores[i] * Numero(conteos[i]);
    return efectivo;
}

double ReglasConteo::Total(const std::array<QString, 7>& enCaja, const QString& tipoCambio)
{
    // Box 6 is left out because it shows the total itself. 100 in cash and 10 dollars at 17.5 give
    // 275; without a rate the dollars add nothing.
    return Numero(enCaja[0]) + Numero(enCaja[1]) + Numero(enCaja[2]) + Numero(enCaja[3])
        + Numero(enCaja[4]) + Numero(enCaja[5]) * Numero(tipoCambio);
}

QString ReglasConteo::AlSalirConteo(const QString& texto)
{
    return texto.isEmpty() ? u"0"_s : texto;
}

QString ReglasConteo::AlSalirCaja(const QString& texto)
{
    return FormatoMoneda(Numero(AlSalirConteo(texto)));
}
