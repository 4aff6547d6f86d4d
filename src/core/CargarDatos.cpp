/*
 * Loads the settings table into a shared record set and copies chosen keys to globals through two
 * lists that pair a key with its destination, one for texts and one for small numbers. Later
 * lookups search that same record set, so `CargarDatos` has to run before `BuscarDato` can find
 * anything.
 */
#include "core/CargarDatos.h"

#include <cmath>

#include "core/modModulo.h"

using namespace Qt::StringLiterals;

std::optional<quint8> NumeroDeDato(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    bool bien = false;
    // Converted by way of text, so number and text columns are treated alike.
    const double numero = valor.toString().trimmed().toDouble(&bien);
    if (!bien)
        return std::nullopt;
    // 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding, so 255.4 is kept as 255
    // while 255.5 becomes 256 and is refused.
    const double redondeado = std::nearbyint(numero); // half to even
    if (redondeado < 0 || redondeado > 255)
        return std::nullopt;
    return quint8(redondeado);
}

void CargarDatos()
{
    using namespace modModulo;
    // Without a connection, or when the query fails, the globals keep their earlier values.
    if (!modModulo::Conexion || !RsDato.Abrir(*modModulo::Conexion, u"SELECT * FROM dato"_s))
        return;

    struct Texto
    {
        QString clave;
        QString* global;
    };
    struct Numero
    {
        QString clave;
        quint8* global;
    };
    const Texto textos[] = {
        {u"ImgImpresiones"_s, &LogoImpresiones},
        {u"Iva"_s, &Iva},
        {u"Ieps"_s, &Ieps},
        {u"P1"_s, &P1},
        {u"P2"_s, &P2},
        {u"P3"_s, &P3},
        {u"P4"_s, &P4},
        {u"P5"_s, &P5},
    };
    const Numero numeros[] = {
        {u"DecMoneda"_s, &DecMoneda},
        {u"DecCant"_s, &DecCant},
        {u"DecPorc"_s, &DecPorc},
        {u"PreciosSinImpuestos"_s, &PreciosSinImpuestos},
        {u"DescuentoConIva"_s, &DescuentoConIva},
        {u"MostrarSolo1Precio"_s, &MostrarSolo1Precio},
    };

    const int columnaDato = RsDato.IndiceColumna(u"Dato"_s);
    const int columnaValor = RsDato.IndiceColumna(u"Valor"_s);
    for (const QVariantList& fila : RsDato.Filas()) {
        const QString clave = fila.value(columnaDato).toString();
        const QVariant valor = fila.value(columnaValor);
        // Keys match with exact case, and a null value does not overwrite the global.
        for (const Texto& t : textos)
            if (clave == t.clave && valor.isValid() && !valor.isNull())
                *t.global = valor.toString();
        for (const Numero& n : numeros)
            if (clave == n.clave)
                if (const auto numero = NumeroDeDato(valor))
                    *n.global = *numero;
    }
    RsDato.MoverUltimo();
    RsDato.MoverSiguiente();
}

std::optional<QString> BuscarDato(const QString& clave)
{
    if (!modModulo::RsDato.Buscar(u"Dato"_s, clave))
        return std::nullopt;
    return modModulo::RsDato.Campo(u"Valor"_s).toString();
}
