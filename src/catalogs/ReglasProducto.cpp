/*
 * Applies the rules of the product boxes as the user leaves them: evaluates arithmetic, checks and
 * formats the value, then keeps prices and percentages in step. `Salir` is the entry point; it
 * takes the rule from the class of the box and the profile, and only then spreads or derives
 * prices. Texts are written through `Poner`, which passes a change on to mirrored boxes by way of
 * `Cambio`. `m_omitir` is a reference to a flag of the caller, which must outlive this object; a
 * refusal sets it so that the next departure is skipped.
 */
#include "catalogs/ReglasProducto.h"

#include <QRegularExpression>

#include "core/modModulo.h"
#include "core/numeros/EvaluarOperacion.h"
#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

namespace {

// Box indices, not amounts. Boxes 5 and 15 mirror each other, and in the catalogue box 21 follows
// box 7.
constexpr int precio1 = 7;
constexpr int precio5General = 5;
constexpr int precio5 = 15;
constexpr int ultimoCosto = 21;

bool EsClasificacion(int indice)
{
    return indice >= ReglasProducto::CmbGrupo && indice <= ReglasProducto::CmbSubClase;
}

// The number a text starts with, as far as it reads as one ("5kg" starts with 5); nothing
// when it starts with none.
std::optional<double> NumeroInicial(const QString& texto)
{
    // Every part of the pattern is optional, so "abc" gives an empty capture. "1,250.5 kg" gives
    // "1,250.5", while "12,5" gives "12" because a comma must be followed by three digits.
    static const QRegularExpression inicio(uR"(^\s*[+-]?(?:\d{1,3}(?:,\d{3})+|\d+)?(?:\.\d*)?)"_s);
    return LeerNumero(inicio.match(texto).captured(0));
}

} // namespace

ReglasProducto::ReglasProducto(Perfil perfil, TextosCampos& campos, bool& omitir)
    : m_perfil(perfil)
    , m_campos(campos)
    , m_omitir(omitir)
{ }

// From 8 to 15 the even boxes are percentages and the odd ones prices, each price right after its
// percentage; `Derivar` and `ReglaDeClase` rely on that pairing. The quick registration is
// stricter about boxes 0 and 1 and formats the money in 5 and 7.
ReglasProducto::Clase ReglasProducto::ClaseDe(int indice) const
{
    const bool rapido = m_perfil == Perfil::RegistroRapido;
    switch (indice) {
    case 0:
    case 1: return rapido ? Clase::NoVacio : Clase::Texto;
    case 2:
    case 3: return Clase::Existencias;
    case 4:
    case 6:
    case 18:
    case 23:
    case 24:
    case 25: return Clase::Positiva;
    case 5:
    case 7: return rapido ? Clase::Dinero : Clase::DineroLibre;
    case 8:
    case 10:
    case 12:
    case 14:
    case 19: return Clase::Porcentaje;
    case 9:
    case 11:
    case 13:
    case 15: return Clase::Precio;
    case 20: return Clase::Dinero;
    case 21:
    case 22: return rapido ? Clase::Texto : Clase::Dinero;
    default: return Clase::Texto;
    }
}

void ReglasProducto::Poner(int indice, const QString& texto)
{
    // An unchanged text ends here, so it sets off no copying.
    if (m_campos.Texto(indice) == texto)
        return;
    m_campos.PonerTexto(indice, texto);
    Cambio(indice);
}

// The copy is written only when the texts differ, so boxes 5 and 15 cannot keep rewriting each
// other.
void ReglasProducto::Cambio(int indice)
{
    const auto copiar = [this](int de, int a) {
        const QString texto = m_campos.Texto(de);
        if (m_campos.Texto(a) != texto)
            m_campos.PonerTexto(a, texto);
    };
    if (indice == precio5General)
        copiar(precio5General, precio5);
    else if (indice == precio5)
        copiar(precio5, precio5General);
    else if (indice == precio1 && m_perfil == Perfil::Catalogo)
        copiar(precio1, ultimoCosto);
}

// A text that is no number counts as 0, which callers treat the same as an empty price.
double ReglasProducto::Valor(int indice) const
{
    return LeerNumero(m_campos.Texto(indice)).value_or(0);
}

QString ReglasProducto::Escrito(double valor, int decimales) const
{
    return FormatoNumero(valor, decimales);
}

QString ReglasProducto::Derivado(double valor, int decimales) const
{
    // The catalogue writes a derived value plain; the quick registration formats it.
    return m_perfil == Perfil::Catalogo ? FormatoDerivado(valor, decimales)
                                        : FormatoNumero(valor, decimales);
}

// The box is emptied before the flag is set, and the message goes back with the index so the
// caller can return the focus.
std::optional<Rechazo> ReglasProducto::Rechazar(int indice, const QString& mensaje)
{
    Poner(indice, QString());
    m_omitir = true;
    return Rechazo{mensaje, indice};
}

std::optional<Rechazo> ReglasProducto::Salir(int indice)
{
    // Handled before `m_omitir` is looked at, so leaving a classification box does not use up a
    // pending skip. A new text joins the list of its box.
    if (EsClasificacion(indice)) {
        const QString texto = m_campos.Texto(indice);
        if (!m_campos.EnLista(indice, texto))
            m_campos.AgregarALista(indice, texto);
        return std::nullopt;
    }
    // The departure the return of the focus to a refused box causes does nothing.
    if (m_omitir) {
        m_omitir = false;
        return std::nullopt;
    }
    if (indice == CmbCodigo)
        return SalirCodigo();
    if (std::optional<Rechazo> rechazo = ReglaDeClase(indice))
        return rechazo;
    m_omitir = false;
    if (indice == precio5General)
        PrecioGeneral();
    // `Derivar` divides by price 1, so it runs only when that price is above 0.
    if (indice >= 8 && indice <= 15 && Valor(precio1) > 0)
        Derivar(indice);
    return std::nullopt;
}

std::optional<Rechazo> ReglasProducto::SalirCodigo()
{
    const QString codigo = m_campos.Texto(CmbCodigo);
    if (m_perfil == Perfil::RegistroRapido && codigo.isEmpty())
        return Rechazar(CmbCodigo, TextoCampoVacio);
    // An empty box 0 takes over the code; one already filled is kept.
    if (m_campos.Texto(0).isEmpty())
        Poner(0, codigo);
    m_omitir = false;
    return std::nullopt;
}

std::optional<Rechazo> ReglasProducto::ReglaDeClase(int indice)
{
    const Clase clase = ClaseDe(indice);
    if (clase == Clase::Texto)
        return std::nullopt;
    if (clase == Clase::NoVacio) {
        if (m_campos.Texto(indice).isEmpty())
            return Rechazar(indice, TextoCampoVacio);
        return std::nullopt;
    }

    // The arithmetic result replaces the typed text before any check, so what is judged is what
    // the box shows.
    const QString texto = EvaluarOperacion(m_campos.Texto(indice));
    Poner(indice, texto);
    const std::optional<double> numero = texto.isEmpty() ? std::nullopt : LeerNumero(texto);
    const int cant = modModulo::DecCant;
    const int moneda = modModulo::DecMoneda;
    const int porc = modModulo::DecPorc;
    const bool rapido = m_perfil == Perfil::RegistroRapido;

    // A result of "5kg" is refused, because it starts with a positive number but is not one.
    // Empty, "abc", "0" and "-3" all become 1, so the box ends above zero or is refused.
    if (clase == Clase::Positiva) {
        const std::optional<double> inicial = numero ? numero : NumeroInicial(texto);
        if (!numero && inicial.value_or(0) > 0)
            return Rechazar(indice, TextoCampoNumerico);
        Poner(indice, Escrito(inicial.value_or(0) > 0 ? *inicial : 1, cant));
        return std::nullopt;
    }
    if (texto.isEmpty()) {
        const int decimales = clase == Clase::Existencias ? cant
            : clase == Clase::Porcentaje                  ? porc
                                                          : moneda;
        Poner(indice, Escrito(0, decimales));
        // An emptied price also sets its percentage to 0. With price 1 at 100, `Derivar` then puts
        // 100 in the price, which agrees with that 0 percent.
        if (clase == Clase::Precio)
            Poner(indice - 1, Escrito(0, porc));
        return std::nullopt;
    }
    if (!numero)
        return Rechazar(indice, TextoCampoNumerico);

    // The catalogue keeps percentages and prices as the arithmetic left them; the quick
    // registration formats them and refuses a percentage above 100.
    switch (clase) {
    case Clase::Existencias: Poner(indice, Escrito(*numero, cant)); break;
    case Clase::Dinero: Poner(indice, Escrito(*numero, moneda)); break;
    case Clase::Porcentaje:
        if (rapido && *numero > 100)
            return Rechazar(indice, TextoMayorA100);
        if (rapido)
            Poner(indice, Escrito(*numero, porc));
        break;
    case Clase::Precio:
        if (rapido)
            Poner(indice, Escrito(*numero, moneda));
        break;
    default: break; // money as typed: the result of the arithmetic stays
    }
    return std::nullopt;
}

// Copies the general price to prices 1 to 4 while price 1 is 0, or in the quick registration while
// `m_seguir` is still set. The flag is cleared on the first call, so later changes leave filled
// prices alone. Box 15 needs no copy here, as `Cambio` mirrors it.
void ReglasProducto::PrecioGeneral()
{
    const bool todos = Valor(precio1) == 0 || (m_perfil == Perfil::RegistroRapido && m_seguir);
    m_seguir = false;
    if (!todos)
        return;
    const QString texto = m_campos.Texto(precio5General);
    for (int indice : {precio1, 9, 11, 13})
        Poner(indice, texto);
}

// Works both ways from price 1. With a base of 200, 25 percent in box 8 writes 250 in box 9, and
// 250 in box 9 writes 250 * 100 / 200 - 100 = 25 in box 8. A percentage of 0 or less leaves its
// price as it is.
void ReglasProducto::Derivar(int indice)
{
    const double base = Valor(precio1);
    const double valor = Valor(indice);
    if (indice % 2 == 0) {
        if (valor > 0)
            Poner(indice + 1, Derivado(base + base * valor / 100, modModulo::DecMoneda));
    } else if (valor <= 0) {
        // A price of 0 or less falls back to the text of price 1.
        Poner(indice, m_campos.Texto(precio1));
    } else {
        Poner(indice - 1, Derivado(valor * 100 / base - 100, modModulo::DecPorc));
    }
}
