#pragma once

// Makes the compiled-in pictures (":/images/") and settings (":/settings/") available; safe to
// call more than once.
void initApplicationResources();
