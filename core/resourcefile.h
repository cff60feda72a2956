// The PNG pictures of the module's resources, decoded for the drawing code.
#pragma once

#include "platform/image/cximage.h"

class ResourceFile {
 public:
  // Decodes the RCDATA resource id as PNG into image. When the resource is missing, empty or does
  // not decode it logs "Unable to load png resource", leaves the image empty and returns false.
  static bool LoadPngResource(CxImage& image, int id);
};
