/*
 * Turns the report engine's numeric codes into the text shown to the user and into Failure values,
 * and decides which codes mean success. The texts sit in one constant table that is searched by
 * code.
 */
#include "reports/ReportCodes.h"

namespace sorteval {

namespace {

// Code and text stay together in one entry, so the table may have gaps and its order has no effect
// on a lookup. The pointers refer to string literals, which last as long as the program, so
// nothing has to be freed.
struct CodeText {
    int code;
    const char* text;
};

// Shared by the codes whose entry tells the user nothing more specific; the number kept in the
// Failure is what sets them apart.
const char* const Interno = "Error interno.";

// Two texts differ from the engine the codes come from: 20524 and 20526 named that engine and
// the control panel of its platform; they keep their meaning in words of this program.
const CodeText Textos[] = {
    {20500, "No hay memoria disponible para completar la llamada."},
    {20501, Interno},
    {20502, "Ha especificado un controlador de ventana no válido o ha especificado un formulario "
            "MDI como primario de la ventana de impresión."},
    {20503, Interno},
    {20504, "Ha especificado un informe que no existe."},
    {20505, "La propiedad Destination debe tener el valor 0, 1 ó 2. Ha especificado un valor de "
            "destino diferente."},
    {20506, "Ha intentado establecer un nombre de archivo Nth, y éste se encuentra fuera de "
            "rango:     0< =  archivoN < N archivos."},
    {20507, "El archivo especificado es incorrecto."},
    {20508, Interno},
    {20509, "Ha especificado un campo de la base de datos no válido como campo de ordenación. El "
            "programa no puede agregar el campo de ordenación especificado."},
    {20510, "El nombre del fórmula especificado no es válido o no existe."},
    {20511, Interno},
    {20512, Interno},
    {20513, "No se encuentra el controlador de impresora que ha especificado."},
    {20514, "El nombre especificado para la impresión a archivo ya existe. Debe eliminar el "
            "archivo e imprimir otra vez o especificar otro diferente."},
    {20515, "Hay un error en el texto reemplazado en la fórmula. Revise la sintaxis y repítala."},
    {20517, Interno},
    {20520, "Está intentando iniciar un trabajo de impresión que ya está iniciado. Esto puede "
            "suceder si el usuario comienza una impresión e intenta iniciar otra antes de que la "
            "actual haya terminado."},
    {20521, "El campo de resumen especificado como campo de orden de grupo no es válido o no "
            "existe."},
    {20522, "No quedan recursos del sistema en Windows para procesar la función."},
    {20524, "Ha intentado iniciar una impresión mientras Sorteval está imprimiendo otro trabajo."},
    {20525, "Error al intentar abrir el informe."},
    {20526, "No ha especificado una impresora predeterminada. Especifique una en la "
            "configuración de impresoras del sistema."},
    {20527, "Ha ocurrido un problema al conectarse con el servidor SQL."},
    {20529, "Cuando se imprime a archivo o al ordenar, el programa requiere más espacio libre en "
            "disco."},
    {20530, "Al intentar imprimir a archivo, el programa ha encontrado un problema además del "
            "disco lleno."},
    {20531, "La contraseña especificada es incorrecta."},
    {20532, "La DLL de la base de datos está dañada."},
    {20533, "Algo ha ido mal con la base de datos que ha especificado. Necesita verificarla con el "
            "comando Base de datos|Verificar."},
    {20534, "La DLL de la base de datos está dañada."},
    {20535, "Ha intentado conectarse utilizando parámetros de sesión incompletos o incorrectos."},
    {20536, "Ha intentado conectarse utilizando parámetros de inicio de sesión incompletos o "
            "incorrectos."},
    {20537, "La tabla especificada no se encuentra."},
    {20538, Interno},
    {20999, Interno},
};

} // namespace

// Looks through the entries from the start, so a code entered twice would give its first text. A
// code without an entry, such as 20516, gives an empty text and no error.
QString reportErrorText(int code) {
    for (const CodeText& entry : Textos) {
        if (entry.code == code)
            return QString::fromUtf8(entry.text);
    }
    return {};
}

// The code travels with the text, so a failure whose code has no entry can still be told by its
// number.
Failure reportFailure(int code) {
    return {reportErrorText(code), code};
}

// Two codes stand for success. Callers should ask here and not compare with one of them, or a run
// ending with the other would be taken for a failure; any other value, listed in the table or not,
// counts as one.
bool isSuccess(int code) {
    return code == ReportCode::Exito || code == ReportCode::ExitoTambien;
}

} // namespace sorteval
