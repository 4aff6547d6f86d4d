/*
 * Makes the options windows available by name and installs the service through which other code
 * moves a record's references; it has to run before either is requested.
 */
#include "options/RegistroOpciones.h"

#include "core/servicios/SustitucionReferencias.h"
#include "core/ventanas/RegistroVentanas.h"
#include "options/FrmEliminar.h"
#include "options/FrmOpciones.h"
#include "options/FrmPermisosUsuario.h"
#include "options/Sustitucion.h"

using namespace Qt::StringLiterals;

namespace {

class SustitucionOpciones : public SustitucionReferencias
{
public:
    bool MoverReferencias(int modo, const QString& sustituto, const QString& viejo) override
    {
        return Sustitucion::MoverReferencias(modo, sustituto, viejo);
    }
};

} // namespace

void RegistrarVentanasOpciones()
{
    RegistroVentanas::Registrar(u"FrmOpciones"_s, &MostrarModal<FrmOpciones>);
    RegistroVentanas::Registrar(u"FrmEliminar"_s, &MostrarModal<FrmEliminar>);
    RegistroVentanas::Registrar(u"FrmPermisosUsuario"_s, &MostrarModal<FrmPermisosUsuario>);
    // Static because the service is given its address: the object must outlive this call. Calling
    // the function again installs the same object.
    static SustitucionOpciones sustitucion;
    Servicio<SustitucionReferencias>::Instalar(&sustitucion);
}
