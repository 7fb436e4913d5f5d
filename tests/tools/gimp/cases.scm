;; SPDX-License-Identifier: MIT
; Script-Fu for gimp-console: each case loads the sample, prepares the layer, saves it, runs
; plug-in-ondamere and saves the result. The running script defines `out` (a folder ending in /),
; `sample` (the sample photograph), `foreground` and `background` (lists of red, green, blue),
; loads the calls of its GIMP's interface (interface-2.scm or interface-3.scm), this file, then
; calls the cases and quits.

(define (write-text name text)
  (call-with-output-file (string-append out name) (lambda (port) (display text port) (newline port))))

; The message of the error that `thunk` raises, or #f.
(define (error-of thunk)
  (call/cc
    (lambda (k)
      (let ((saved *error-hook*))
        (set! *error-hook* (lambda (message . rest) (set! *error-hook* saved) (k message)))
        (thunk)
        (set! *error-hook* saved)
        #f))))

; What the plug-in filters: the selection's bounds on the layer as NAME-area.png, the selection
; there as NAME-mask.png, and the corner as "x y" in NAME-corner.txt.
(define (save-area image name)
  (let* ((bounds (cdr (gimp-selection-bounds image)))
         (x (car bounds)) (y (cadr bounds))
         (copy (car (gimp-image-duplicate image))))
    (gimp-image-crop copy (- (caddr bounds) x) (- (cadddr bounds) y) x y)
    (save copy (active-layer copy) (string-append name "-area.png"))
    ; The mask as the selection holds it, linear coverage: the export keeps it so only at linear
    ; precision.
    (if (= (car (gimp-selection-is-empty copy)) FALSE)
        (begin
          (gimp-image-convert-precision copy mask-precision)
          (save-selection copy (string-append name "-mask.png"))))
    (gimp-image-delete copy)
    (write-text (string-append name "-corner.txt") (string-append (number->string x) " " (number->string y)))))

(define (prepared prepare)
  (let* ((image (load-sample)))
    (prepare image (active-layer image))
    (gimp-context-set-foreground foreground)
    (gimp-context-set-background background)
    image))

; A case the plug-in filters: NAME-before.png, the area, NAME-after.png.
(define (filtered-case name prepare mode setting changes)
  (let* ((image (prepared prepare))
         (layer (active-layer image)))
    (save image layer (string-append name "-before.png"))
    (save-area image name)
    (ondamere mode image layer setting changes)
    (save image layer (string-append name "-after.png"))
    (gimp-image-delete image)))

; A case the plug-in refuses: NAME-before.png, NAME-after.png and the message in NAME-message.txt.
(define (refused-case name prepare setting changes)
  (let* ((image (prepared prepare))
         (layer (active-layer image)))
    (save image layer (string-append name "-before.png"))
    (write-text (string-append name "-message.txt")
                (error-of (lambda () (ondamere RUN-NONINTERACTIVE image layer setting changes))))
    (save image layer (string-append name "-after.png"))
    (gimp-image-delete image)))

(define (as-is image layer) #t)

; Transparency of every kind: a feathered hole, a fully transparent band.
(define (with-alpha image layer)
  (gimp-layer-add-alpha layer)
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 100 100 500 400)
  (gimp-selection-feather image 60)
  (gimp-drawable-edit-clear layer)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 0 600 1000 40)
  (gimp-drawable-edit-clear layer)
  (gimp-selection-none image))

(define (rectangle image layer)
  (gimp-image-select-rectangle image CHANNEL-OP-REPLACE 120 80 400 300))

(define (feathered image layer)
  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE 300 200 301 211)
  (gimp-selection-feather image 40))

; 16 bits a channel with values between the 8-bit steps, and a feathered selection.
(define (sixteen-bit image layer)
  (gimp-image-convert-precision image sixteen-bits)
  (gimp-drawable-levels layer HISTOGRAM-VALUE 0.0 1.0 TRUE 1.3 0.0 1.0 TRUE)
  (feathered image layer))

(define (grey image layer) (gimp-image-convert-grayscale image))

; The layer in a group, the group chosen.
(define (in-group image layer)
  (let ((group (new-group image)))
    (gimp-image-insert-layer image group 0 0)
    (gimp-image-reorder-item image layer group 0)
    (choose-layer image group)))

; The filter chosen from the menu: the dialog opens over the layer, played by the headless script
; that the run names in ONDAMERE_SCRIPT (written here first). NAME-before.png, the area,
; NAME-after.png and the error in NAME-message.txt ("none" after success).
(define (dialog-case name prepare steps)
  (let* ((image (prepared prepare))
         (layer (active-layer image)))
    (write-text "dialog.script" steps)
    (save image layer (string-append name "-before.png"))
    (save-area image name)
    (write-text (string-append name "-message.txt")
                (or (error-of (lambda () (ondamere RUN-INTERACTIVE image layer "" ""))) "none"))
    (save image layer (string-append name "-after.png"))
    (gimp-image-delete image)))
