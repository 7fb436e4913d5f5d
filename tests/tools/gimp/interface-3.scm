;; SPDX-License-Identifier: MIT
; The calls of cases.scm in GIMP 3's Script-Fu: a procedure takes the image's chosen layers, and an
; export writes the whole image.

(define (load-sample) (car (gimp-file-load RUN-NONINTERACTIVE sample)))
(define (active-layer image) (vector-ref (car (gimp-image-get-selected-layers image)) 0))
(define (choose-layer image layer) (gimp-image-set-selected-layers image (vector layer)))
(define (new-group image) (car (gimp-group-layer-new image "group")))
(define sixteen-bits PRECISION-U16-NON-LINEAR)
; The selection's linear coverage at the 8 bits the plug-in reads, rounded as it rounds them.
(define mask-precision PRECISION-U8-LINEAR)

; The drawable as NAME in `out`, alone in a copy of the image; transparent pixels keep their colour
; values. `grey` makes the copy greyscale (a channel's values as they are).
(define (export image drawable name grey)
  (let* ((copy (car (gimp-image-duplicate image)))
         (layer (car (gimp-layer-new-from-drawable drawable copy))))
    (gimp-image-insert-layer copy layer 0 0)
    (for-each (lambda (other) (if (not (= other layer)) (gimp-image-remove-layer copy other)))
              (vector->list (car (gimp-image-get-layers copy))))
    (gimp-selection-none copy)
    (if grey (gimp-image-convert-grayscale copy))
    ; With its colour profile the export keeps the values of a linear image as they are.
    (file-png-export #:run-mode RUN-NONINTERACTIVE #:image copy #:file (string-append out name)
                     #:save-transparent TRUE #:include-color-profile (if grey TRUE FALSE))
    (gimp-image-delete copy)))
(define (save image drawable name) (export image drawable name #f))
; The selection's coverage as a grey picture.
(define (save-selection image name)
  (let ((channel (car (gimp-selection-save image))))
    (export image channel name #t)
    (gimp-image-remove-channel image channel)))

(define (ondamere mode image layer setting changes)
  (plug-in-ondamere #:run-mode mode #:image image #:drawables (vector layer) #:setting setting #:changes changes))
