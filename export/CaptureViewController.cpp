#include "export/CaptureViewController.h"

CaptureViewController::CaptureViewController() = default;
CaptureViewController::~CaptureViewController() = default;
