#pragma once

#include <array>

#include <QString>

/// The rules of the counted-cash boxes of the closing, without widgets: counts of notes and
/// coins give the cash, the tenders and the dollars at the rate give the total. Numbers are
/// read and written in the program's one number form, whatever the machine's locale.
class ReglasConteo
{
public:
    /// Face values of the count boxes 0 to 10.
    static const std::array<double, 11> Valores;
    /// Their labels.
    static const std::array<QString, 11> Etiquetas;
    /// Labels of the tender boxes 0 to 6 and of the rate box.
    static const std::array<QString, 7> EtiquetasCaja;
    static const QString EtiquetaTipoCambio;

    /// The warning a box that is not a number draws.
    static const QString NoNumerico;

    enum class Cambio
    {
        Nada,     // empty: nothing happens
        Numero,   // recompute
        NoNumero, // warn, empty the box, focus it again
    };
    static Cambio Revisar(const QString& texto);

    /// The cash of the counts, added up in order; a box being emptied counts 0.
    static double Efectivo(const std::array<QString, 11>& conteos);
    /// Boxes 0 to 4 plus box 5 at `tipoCambio`.
    static double Total(const std::array<QString, 7>& enCaja, const QString& tipoCambio);

    /// A count box's text once left: "0" when empty, otherwise as typed.
    static QString AlSalirConteo(const QString& texto);
    /// A tender box's text once left: "0" when empty, then in the money form.
    static QString AlSalirCaja(const QString& texto);
};
