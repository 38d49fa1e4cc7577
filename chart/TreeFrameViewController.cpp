#include "chart/TreeFrameViewController.h"

TreeFrameViewController::TreeFrameViewController() = default;
TreeFrameViewController::~TreeFrameViewController() = default;
