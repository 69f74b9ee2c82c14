/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "network/HttpTransport.h"

namespace engine {

HttpTransport::~HttpTransport() = default;

}  // namespace engine
