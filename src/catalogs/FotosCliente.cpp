/*
 * Moves a customer's picture between the `fotocliente` table and the image slots of a window, and
 * lays those slots out for two designs. On display, bytes read from the table go into the slots;
 * on saving, the slots hand over their bytes and the stored row is replaced. An optional without a
 * value and an empty array mean different things throughout, so they must not be merged.
 */
#include "catalogs/FotosCliente.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

FotosCliente::FotosCliente(Conexion& conexion)
    : m_conexion(conexion)
{ }

// No value means the query failed; an empty array means no row or a null picture. The bytes are
// copied out before the shared result set is closed.
std::optional<QByteArray> FotosCliente::Leer(const QString& codigo)
{
    std::optional<QByteArray> bytes;
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT Imagen1 FROM fotocliente WHERE codigo_fotocliente=? LIMIT 1"_s,
                         {codigo}))
        bytes = m_rs.Eof() || m_rs.Campo(0).isNull() ? QByteArray() : m_rs.Campo(0).toByteArray();
    m_rs.Cerrar();
    return bytes;
}

// Deleting first leaves one row per code without needing to know whether one existed. If the
// delete fails nothing is inserted, and empty `bytes` end with no row at all.
bool FotosCliente::Reemplazar(const QString& codigo, const QByteArray& bytes)
{
    bool bien = EjecutarConsulta(m_conexion, m_rs,
                                 u"DELETE FROM fotocliente WHERE codigo_fotocliente=?"_s, {codigo});
    m_rs.Cerrar();
    if (bien && !bytes.isEmpty()) {
        bien = EjecutarConsulta(
            m_conexion, m_rs,
            u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES (?, ?)"_s,
            {codigo, bytes});
        m_rs.Cerrar();
    }
    return bien;
}

RanurasImagen* ConstruirImagenesCliente(QWidget* marco, DisenoImagenesCliente diseno, int modo)
{
    auto* ranuras = new RanurasImagen(marco, qint16(modo));
    // Taken once, at build time, so `marco` must already sit in its final window when this is
    // called.
    QWidget* dueno = marco->window();
    ranuras->PonerCaptura(
        [dueno](RanurasImagen& estas) { FrmCapturaImagen::Mostrar(estas, dueno); });
    const auto x = [marco](double twips) { return TwipsAPixelesX(*marco, twips); };
    const auto y = [marco](double twips) { return TwipsAPixelesY(*marco, twips); };
    const bool catalogo = diseno == DisenoImagenesCliente::Catalogo;
    for (int i = 1; i <= RanurasImagen::ranuras; ++i) {
        QLabel* img = ranuras->Img1[i];
        // Slots are 720 twips apart but 735 wide, so neighbours overlap by 15. In the catalogue
        // slot 1 starts at 1080 and slot 2 at 1800.
        img->setGeometry(x((catalogo ? 1080 : 2160) + 720 * (i - 1)), y(catalogo ? 2880 : 1320),
                         x(735), y(735));
        if (catalogo) {
            // Natural size from the top-left corner; only slot 1 can be seen.
            img->setScaledContents(false);
            img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            img->setVisible(i == 1);
        }
    }
    if (catalogo)
        ranuras->Img2->setGeometry(x(1080), y(240), x(3615), y(2535));
    else
        ranuras->Img2->setGeometry(x(120), y(240), x(1815), y(1815));
    ranuras->Img2->setFrameStyle(QFrame::Box | QFrame::Plain);
    ranuras->TxtIntervalo->setAlignment(Qt::AlignRight);
    return ranuras;
}

std::optional<QByteArray> BytesFotoCliente(const RanurasImagen& ranuras, bool nuevo)
{
    return ranuras.BytesParaGuardar(nuevo);
}

void MostrarFotoCliente(RanurasImagen& ranuras, const std::optional<QByteArray>& bytes)
{
    // Cleared first, so a customer without a picture does not show the previous one's.
    ranuras.Borrar();
    if (bytes && !bytes->isEmpty())
        ranuras.CargarGuardada(*bytes);
}

bool GuardarFotoCliente(FotosCliente& fotos, const QString& codigo,
                        const std::optional<QByteArray>& bytes)
{
    // Without a value the stored picture stays and the save counts as done; an empty array does
    // reach `Reemplazar` and removes the row.
    return !bytes || fotos.Reemplazar(codigo, *bytes);
}
