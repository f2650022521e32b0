#pragma once
// The sentences of the object inspector's description panel: "prop" + a property's name, or
// "prop" + name + "." + the class that holds it where one name needs different sentences.
// Added once, in a fixed order; a later key replaces an earlier one.

void frxRegisterPropertyDescriptions();
