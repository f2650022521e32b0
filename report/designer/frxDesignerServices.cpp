/*
 * Finds the designer window's services by casting a designer component; nil for any other
 * designer.
 */
#include "report/designer/frxDesignerServices.h"

#include "platform/classes/Component.h"

TfrxDesignerServices* frxDesignerServices(TComponent* designer) {
    return dynamic_cast<TfrxDesignerServices*>(designer);
}
