// The element classes and library-part kinds of the floors below, handed to the element factory
// and the library-part factory when the application is made, before any drawing.
#pragma once

namespace Archi_frame {

// Handing them over again changes nothing.
void register_element_classes();

}  // namespace Archi_frame
