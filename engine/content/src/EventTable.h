// Event implementations that content writes as a table: the event answers the entry that one of
// its integer parameters selects, and a default for any other value, like a Blueprint's select
// node. Used for presentation queries such as a resource's colour.
//
//   "events": {"GetResourceColor": {"select": "resourceID", "options": [[230, 60, 50], ...],
//                                   "default": [128, 128, 128]}}
#pragma once

#include "ContentFile.h"

class FContentLoader;
class UContentClass;

FContentStatus ReadEventTables(FContentLoader& Loader, const FContentFile& File, const FJson& Events,
                               const FJsonPlace& Place, UContentClass* Class);
