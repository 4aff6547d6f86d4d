#pragma once

#include <optional>

#include "core/ventanas/TextosCampos.h"

/// The rules of the product fields, by the index of the box (`Dato(0)`..`Dato(25)` and the
/// combo boxes below): what leaving a box refuses, writes back and derives, and the mirrors
/// between boxes. The catalogue writes numbers as typed and derives plain values; the quick
/// registration must not leave the code, barcode and name empty, formats every value it
/// writes, refuses markups over 100 and lets the first general price after a registration
/// fill prices 1 to 4.
class ReglasProducto
{
public:
    enum class Perfil
    {
        Catalogo,
        RegistroRapido,
    };

    // The controls beyond the `Dato` array.
    static constexpr int CmbCodigo = 26;
    static constexpr int CmbGrupo = 27;
    static constexpr int CmbTipo = 28;
    static constexpr int CmbClase = 29;
    static constexpr int CmbSubtipo = 30;
    static constexpr int CmbSubClase = 31;

    /// The catalogue's skip flag is `modModulo::OmitirComando`, shared with the main window's
    /// commands; the quick registration keeps its own. `omitir` outlives the rules.
    ReglasProducto(Perfil perfil, TextosCampos& campos, bool& omitir);

    /// Leaving box `indice`. Nothing, or the refusal the window shows (the box is emptied
    /// and the skip flag set already). With the flag set it is only cleared.
    std::optional<Rechazo> Salir(int indice);

    /// After the text of box `indice` changed: price 5's two boxes show the same text, and
    /// in the catalogue the last cost shows price 1.
    void Cambio(int indice);

    /// A product was just registered: the next general price also fills prices 1 to 4.
    void Registrado() { m_seguir = true; }
    bool Siguiendo() const { return m_seguir; }

private:
    enum class Clase
    {
        Texto,
        NoVacio,
        Existencias,
        Positiva,
        DineroLibre,
        Dinero,
        Porcentaje,
        Precio,
    };

    Clase ClaseDe(int indice) const;
    std::optional<Rechazo> ReglaDeClase(int indice);
    std::optional<Rechazo> Rechazar(int indice, const QString& mensaje);
    void Derivar(int indice);
    void PrecioGeneral();
    std::optional<Rechazo> SalirCodigo();
    void Poner(int indice, const QString& texto);
    double Valor(int indice) const;
    QString Escrito(double valor, int decimales) const;
    QString Derivado(double valor, int decimales) const;

    Perfil m_perfil;
    TextosCampos& m_campos;
    bool& m_omitir;
    bool m_seguir = false;
};

/// The refusal of an empty required box (quick registration).
inline const QString TextoCampoVacio =
    QStringLiteral("Este campo NO debe estar vacío, por favor ingrese un valor");
/// The refusal of a markup over 100 (quick registration).
inline const QString TextoMayorA100 =
    QStringLiteral("Este Campo no puede ser mayor a 100, por favor ingrese un valor menor");
